// device schemes: the URL schemes that the device's installed apps handle.

#include <fmt/format.h>

#include "Command.h"
#include "foundation/DeviceState.h"

namespace devicetool {
namespace {

// "tweakport" or "tweakport://".
std::string_view schemeArgument(Arguments arguments, std::string_view command) {
    if (arguments.size() != 1)
        throw UsageError(fmt::format("\"schemes {}\" takes one scheme", command));
    std::string_view scheme = arguments[0];
    if (scheme.ends_with("://")) scheme.remove_suffix(3);
    if (!device::isValidScheme(scheme))
        throw UsageError(
            fmt::format("\"{}\" is no URL scheme: a letter, then letters, digits, '+', '-' or '.'",
                        arguments[0]));
    return scheme;
}

void run(Arguments arguments) {
    if (arguments.empty()) throw UsageError("no schemes command given");
    std::string_view command = arguments[0];
    Arguments rest = arguments.subspan(1);
    if (command == "add") {
        device::installScheme(schemeArgument(rest, command));
    } else if (command == "remove") {
        std::string_view scheme = schemeArgument(rest, command);
        if (!device::uninstallScheme(scheme))
            throw Failure(fmt::format("scheme {} is not installed", scheme));
    } else if (command == "list") {
        if (!rest.empty()) throw UsageError("\"schemes list\" takes no arguments");
        for (const std::string& scheme : device::installedSchemes()) fmt::print("{}\n", scheme);
    } else {
        throw UsageError(fmt::format("unknown schemes command \"{}\"", command));
    }
}

}  // namespace

extern const CommandGroup kSchemesGroup{
    "schemes",
    "  device schemes add SCHEME\n"
    "  device schemes remove SCHEME\n"
    "  device schemes list\n",
    run,
};

}  // namespace devicetool
