#include "usernotifications/NSExtensionMain.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ExtensionRun.h"
#include "foundation/NSBundle.h"
#include "foundation/PropertyList.h"
#include "uikit/UIViewController.h"
#include "usernotifications/UNNotificationContentExtension.h"
#include "usernotifications/UNNotificationServiceExtension.h"

namespace usernotifications::internal {
namespace {

enum class ExtensionPoint { service, content };

std::optional<std::chrono::milliseconds> parseTimeLimit(std::span<const std::string_view> arguments,
                                                        std::ostream& errors);
// The principal class and its point, checked against the main bundle's Info.plist.
std::optional<std::pair<ExtensionPoint, Class>> principalClass(std::ostream& errors);
std::optional<PropertyValue::Dictionary> readPayload(std::istream& input, std::ostream& errors);
std::string newRequestIdentifier();

}  // namespace

int writeJSONLine(const PropertyValue& value, const ExtensionRun& run) {
    std::string text;
    try {
        text = plist::encodeJson(value);
    } catch (const plist::Error& error) {
        reportError(run.errors,
                    fmt::format("the result cannot be written as JSON: {}", error.what()));
        return 1;
    }
    run.output << text << '\n';
    run.output.flush();
    if (!run.output) {
        reportError(run.errors, "the result cannot be written to standard output");
        return 1;
    }
    return 0;
}

void reportError(std::ostream& errors, std::string_view message) {
    errors << "NSExtensionMain: " << message << '\n';
    errors.flush();
}

bool isSubclass(Class cls, Class ancestor) {
    for (Class c = cls; c != nullptr; c = class_getSuperclass(c))
        if (c == ancestor) return true;
    return false;
}

}  // namespace usernotifications::internal

int runNotificationExtension(std::span<const std::string_view> arguments, std::istream& input,
                             std::ostream& output, std::ostream& errors) {
    using namespace usernotifications::internal;
    std::optional<std::chrono::milliseconds> timeLimit = parseTimeLimit(arguments, errors);
    if (!timeLimit) return 2;
    std::optional<std::pair<ExtensionPoint, Class>> principal = principalClass(errors);
    if (!principal) return 2;
    std::optional<PropertyValue::Dictionary> payload = readPayload(input, errors);
    if (!payload) return 2;
    ExtensionRun run{principal->second,
                     UNNotificationRequest::requestWithPayload(newRequestIdentifier(), *payload),
                     *timeLimit, output, errors};
    return principal->first == ExtensionPoint::service ? runServiceExtension(run)
                                                       : runContentExtension(run);
}

void NSExtensionMain(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    int status = runNotificationExtension(arguments, std::cin, std::cout, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace usernotifications::internal {
namespace {

constexpr double kLongestTimeLimitSeconds = 24 * 60 * 60;

std::optional<std::chrono::milliseconds> parseTimeLimit(std::span<const std::string_view> arguments,
                                                        std::ostream& errors) {
    std::chrono::milliseconds limit = kServiceExtensionTimeLimit;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--time-limit") {
            reportError(errors,
                        fmt::format("unknown argument \"{}\"; usage: [--time-limit SECONDS]",
                                    arguments[i]));
            return std::nullopt;
        }
        if (++i == arguments.size()) {
            reportError(errors, "\"--time-limit\" needs a number of seconds");
            return std::nullopt;
        }
        std::string_view text = arguments[i];
        double seconds = 0;
        auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (failure != std::errc() || end != text.data() + text.size() || !(seconds > 0) ||
            seconds > kLongestTimeLimitSeconds) {
            reportError(
                errors,
                fmt::format(
                    "\"--time-limit\" needs a positive number of seconds, up to {}, not \"{}\"",
                    kLongestTimeLimitSeconds, text));
            return std::nullopt;
        }
        limit = std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
    }
    return limit;
}

std::optional<std::pair<ExtensionPoint, Class>> principalClass(std::ostream& errors) {
    const PropertyValue* extension =
        NSBundle::mainBundle()->objectForInfoDictionaryKey(kExtensionKey);
    if (extension == nullptr || extension->dictionary() == nullptr) {
        reportError(errors,
                    fmt::format("the bundle's Info.plist has no \"{}\" dictionary", kExtensionKey));
        return std::nullopt;
    }
    const PropertyValue* point = extension->find(kExtensionPointIdentifierKey);
    const PropertyValue* name = extension->find(kExtensionPrincipalClassKey);
    if (point == nullptr || point->string() == nullptr || name == nullptr ||
        name->string() == nullptr) {
        reportError(errors, fmt::format("the bundle's \"{}\" needs the texts \"{}\" and \"{}\"",
                                        kExtensionKey, kExtensionPointIdentifierKey,
                                        kExtensionPrincipalClassKey));
        return std::nullopt;
    }
    ExtensionPoint kind;
    Class ancestor;
    if (*point->string() == kServiceExtensionPointIdentifier) {
        kind = ExtensionPoint::service;
        ancestor = UNNotificationServiceExtension::runtimeClass();
    } else if (*point->string() == kContentExtensionPointIdentifier) {
        kind = ExtensionPoint::content;
        ancestor = UIViewController::runtimeClass();
    } else {
        reportError(errors,
                    fmt::format("\"{}\" is no notification extension point; use \"{}\" or \"{}\"",
                                *point->string(), kServiceExtensionPointIdentifier,
                                kContentExtensionPointIdentifier));
        return std::nullopt;
    }
    Class cls = NSClassFromString(*name->string());
    if (cls == nullptr) {
        reportError(errors,
                    fmt::format("the principal class \"{}\" is not registered", *name->string()));
        return std::nullopt;
    }
    if (!isSubclass(cls, ancestor)) {
        reportError(errors, fmt::format("the principal class \"{}\" is no subclass of {}",
                                        *name->string(), class_getName(ancestor)));
        return std::nullopt;
    }
    if (kind == ExtensionPoint::content &&
        !class_respondsToSelector(cls, sel_registerName(kDidReceiveNotificationSelector))) {
        reportError(errors, fmt::format("the principal class \"{}\" does not answer \"{}\"",
                                        *name->string(), kDidReceiveNotificationSelector));
        return std::nullopt;
    }
    return std::pair{kind, cls};
}

std::optional<PropertyValue::Dictionary> readPayload(std::istream& input, std::ostream& errors) {
    std::string text(kMaximumPayloadLength + 1, '\0');
    input.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (input.bad()) {
        reportError(errors, "the request cannot be read from standard input");
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(input.gcount()));
    if (text.size() > kMaximumPayloadLength) {
        reportError(errors,
                    fmt::format("the request is longer than {} bytes", kMaximumPayloadLength));
        return std::nullopt;
    }
    PropertyValue payload;
    try {
        payload = plist::decodeJson(text);
    } catch (const plist::Error& error) {
        reportError(errors, fmt::format("the request is no JSON: {}", error.what()));
        return std::nullopt;
    }
    if (payload.dictionary() == nullptr) {
        reportError(errors, "the request is no JSON object");
        return std::nullopt;
    }
    return *payload.dictionary();
}

// A random (version 4) UUID in upper case, as the platform writes them.
std::string newRequestIdentifier() {
    std::random_device random;
    std::uint8_t bytes[16];
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    std::string text;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02X}", bytes[i]);
    }
    return text;
}

}  // namespace
}  // namespace usernotifications::internal
