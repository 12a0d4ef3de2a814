/*
 * Formats each line once, then hands it to the LogSink of the platform current on this thread, or
 * to standard error when it finds none.
 */
#include "engine/core/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <array>

namespace zq {
namespace {

spdlog::logger MakeLogger() {
    spdlog::logger logger("game", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    logger.set_pattern("%H:%M:%S.%e [%l] %v");
    return logger;
}

}  // namespace

void Log::ToStandardError(LogLevel level, std::string_view line) {
    // Indexed by the value of LogLevel, so the order must match that enum: Warning is 1 and picks
    // warn.
    constexpr std::array kLevels{spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    static spdlog::logger logger = MakeLogger();
    logger.log(kLevels[std::size_t(level)], spdlog::string_view_t(line.data(), line.size()));
}

void Log::Write(LogLevel level, fmt::string_view format, fmt::format_args args) {
    const std::string line = fmt::vformat(format, args);
    if (LogSink* sink = FindDevice<LogSink>()) {
        sink->Write(level, line);
    } else {
        ToStandardError(level, line);
    }
}

}  // namespace zq
