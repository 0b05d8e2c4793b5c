// device settings: device-wide settings.

#include <fmt/format.h>

#include "Command.h"
#include "foundation/DeviceState.h"

namespace devicetool {
namespace {

void run(Arguments arguments) {
    if (arguments.empty()) throw UsageError("no settings command given");
    if (arguments[0] != "system-version")
        throw UsageError(fmt::format("unknown settings command \"{}\"", arguments[0]));
    if (arguments.size() == 1) {
        fmt::print("{}\n", device::systemVersion());
        return;
    }
    if (arguments.size() > 2)
        throw UsageError("\"settings system-version\" takes at most one version");
    if (!device::isValidSystemVersion(arguments[1]))
        throw UsageError(fmt::format(
            "\"{}\" is no system version: numbers separated by dots, such as 17.0", arguments[1]));
    device::setSystemVersion(arguments[1]);
}

}  // namespace

extern const CommandGroup kSettingsGroup{
    "settings",
    "  device settings system-version [VERSION]\n",
    run,
};

}  // namespace devicetool
