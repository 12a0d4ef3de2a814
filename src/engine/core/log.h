#pragma once

#include <fmt/core.h>

#include <string_view>

#include "engine/core/platform.h"

namespace zq {

enum class LogLevel { Info, Warning, Error };

/// Takes the log of one App. Without this device, and outside any App, lines go to standard error.
class LogSink : public Device {
public:
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// The engine log. Text from outside goes in as an argument, never as the format.
class Log {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, format, fmt::make_format_args(args...));
    }

    static void ToStandardError(LogLevel level, std::string_view line);

private:
    static void Write(LogLevel level, fmt::string_view format, fmt::format_args args);
};

}  // namespace zq
