// device: sets up and inspects the simulated device (see foundation/DeviceLayout.h).
//
// Exit status: 0 on success, 1 on a failure, 2 on bad usage.

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "Command.h"

namespace devicetool {
namespace {

// One row per group.
const CommandGroup* const kGroups[] = {
    &kDefaultsGroup, &kKeychainGroup, &kSchemesGroup, &kSettingsGroup, &kPushGroup, &kShowGroup,
};

void printUsage(std::FILE* stream) {
    std::string usage = "usage:\n";
    for (const CommandGroup* group : kGroups) usage += group->usage;
    usage += "The device directory is $REELWICK_DEVICE_DIR.\n";
    fmt::print(stream, "{}", usage);
}

int usageError(std::string_view message, const CommandGroup* group) {
    fmt::print(stderr, "device: {}\n", message);
    if (group != nullptr)
        fmt::print(stderr, "usage:\n{}", group->usage);
    else
        printUsage(stderr);
    return 2;
}

int run(Arguments arguments) {
    if (arguments.empty()) return usageError("no command given", nullptr);
    if (arguments[0] == "help" || arguments[0] == "-h" || arguments[0] == "--help") {
        printUsage(stdout);
        return 0;
    }
    const CommandGroup* group = nullptr;
    for (const CommandGroup* candidate : kGroups)
        if (candidate->name == arguments[0]) group = candidate;
    if (group == nullptr)
        return usageError(fmt::format("unknown command \"{}\"", arguments[0]), nullptr);
    try {
        group->run(arguments.subspan(1));
        return 0;
    } catch (const UsageError& error) {
        return usageError(error.what(), group);
    } catch (const std::exception& error) {
        fmt::print(stderr, "device: {}\n", error.what());
        return 1;
    }
}

}  // namespace
}  // namespace devicetool

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return devicetool::run(arguments);
}
