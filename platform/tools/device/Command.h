// The `device` command's subcommand groups. Each group lives in its own file and is
// registered by one row of the table in main.cpp.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace devicetool {

using Arguments = std::span<const std::string_view>;

// Bad usage: main prints the message and the group's usage, and exits 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failure: main prints the message and exits 1.
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CommandGroup {
    std::string_view name;
    // Lines of "device <name> ..." forms, each ending in a line break.
    std::string_view usage;
    // Runs the arguments after the group's name; prints to stdout. Throws UsageError or
    // Failure (or any std::exception, taken as a failure).
    void (*run)(Arguments arguments);
};

extern const CommandGroup kDefaultsGroup;
extern const CommandGroup kKeychainGroup;
extern const CommandGroup kSchemesGroup;
extern const CommandGroup kSettingsGroup;
extern const CommandGroup kPushGroup;
extern const CommandGroup kShowGroup;

}  // namespace devicetool
