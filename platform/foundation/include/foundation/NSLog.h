// NSLog: the system console log. Each call writes one whole line to stderr:
//
//   2024-05-01 12:34:56.789 Reelwick[4242:4243] text
//
// that is the local date and time with milliseconds, the process name, [process id:thread
// id], then the text. A line is one write under a process-wide lock, so lines of concurrent
// threads never interleave.
//
// The format is a compile-time constant. "%@" stands for the next argument, printed with
// describe() (foundation/Description.h), and "%%" for a "%"; any other "%" and a count of
// "%@" that differs from the count of arguments fail to compile. Variable text can only be
// an argument, and a "%" inside an argument prints as itself.
//
//   NSLog("[CleverTap] currentId: %@", currentId);
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/Description.h"

namespace foundation::internal {

// The count of "%@" in the format; a "%" that starts neither "%@" nor "%%" is no constant.
consteval std::size_t countLogPlaceholders(std::string_view format) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 == format.size() || (format[i + 1] != '@' && format[i + 1] != '%'))
            throw "a log format may hold only \"%@\" and \"%%\"";
        if (format[++i] == '@') ++count;
    }
    return count;
}

void writeLogLine(std::string_view format, std::span<const std::string> arguments);

}  // namespace foundation::internal

// A log format checked at compile time against the types of its arguments.
template <class... Args>
class LogFormat {
  public:
    template <class S>
    requires std::convertible_to<const S&, std::string_view>
    consteval LogFormat(const S& format) : text_(format) {
        if (foundation::internal::countLogPlaceholders(text_) != sizeof...(Args))
            throw "the count of \"%@\" in the log format differs from the count of arguments";
    }

    constexpr std::string_view text() const { return text_; }

  private:
    std::string_view text_;
};

template <Describable... Args>
void NSLog(LogFormat<std::type_identity_t<Args>...> format, const Args&... arguments) {
    const std::array<std::string, sizeof...(Args)> texts{std::string(describe(arguments))...};
    foundation::internal::writeLogLine(format.text(), texts);
}
