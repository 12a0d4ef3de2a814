#pragma once

#include <CLI/CLI.hpp>
#include <exception>

#include "engine/core/log.h"

namespace zq {

/// The body of a tool's `main`: reads the flags, then answers --help or returns what `run` does.
/// A bad flag or an exception becomes one line in the log and the exit code `failure`.
template <class Run>
int RunTool(CLI::App& flags, int count, char** arguments, Run run, int failure = 1) {
    try {
        flags.parse(count, arguments);
        return run();
    } catch (const CLI::Success& help) {
        return flags.exit(help);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return failure;
    }
}

}  // namespace zq
