/*
 * Both log calls share one logger, which is made on first use and whose sink locks around each
 * write.
 */
#include "server/util/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace zq::server {
namespace {

void Write(spdlog::level::level_enum level, std::string_view line) {
    static spdlog::logger logger = [] {
        spdlog::logger made("server", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made.set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        return made;
    }();
    // Passed as a finished message, not as a format, so braces in the line stay as they are.
    logger.log(level, spdlog::string_view_t(line.data(), line.size()));
}

}  // namespace

void LogInfo(std::string_view line) { Write(spdlog::level::info, line); }

void LogError(std::string_view line) { Write(spdlog::level::err, line); }

}  // namespace zq::server
