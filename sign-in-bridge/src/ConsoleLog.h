// Latchkin's console lines: "[GoogleSignIn - VERBOSE] " or "[GoogleSignIn - ERROR] ", then
// the text. Written through NSLog with a fixed format and the text as its argument, so
// that a "%" in the text prints as itself; nothing is formatted or written while
// GoogleSignInManager::isLoggingEnabled() is off.
#pragma once

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "GoogleSignInManager.h"

namespace latchkin {

void writeVerboseLine(std::string_view text);
void writeErrorLine(std::string_view text);

template <class... Args>
void logVerbose(fmt::format_string<Args...> format, Args&&... arguments) {
    if (GoogleSignInManager::isLoggingEnabled())
        writeVerboseLine(fmt::format(format, std::forward<Args>(arguments)...));
}

template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... arguments) {
    if (GoogleSignInManager::isLoggingEnabled())
        writeErrorLine(fmt::format(format, std::forward<Args>(arguments)...));
}

}  // namespace latchkin
