// One run of an extension on one request, as NSExtensionMain sets it up.
#pragma once

#include <chrono>
#include <ostream>

#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"
#include "usernotifications/UNNotificationRequest.h"

namespace usernotifications::internal {

struct ExtensionRun {
    Class principalClass;  // checked to fit the extension point
    Strong<UNNotificationRequest> request;
    std::chrono::milliseconds timeLimit;
    std::ostream& output;
    std::ostream& errors;
};

// Each answers the exit status.
int runServiceExtension(const ExtensionRun& run);
int runContentExtension(const ExtensionRun& run);

// Writes the value as one line of JSON and flushes: 0, or 1 with a message when JSON cannot
// hold the value or the stream fails.
int writeJSONLine(const PropertyValue& value, const ExtensionRun& run);
// Writes "NSExtensionMain: <message>" to the errors stream.
void reportError(std::ostream& errors, std::string_view message);
// True when the class is `ancestor` or one of its subclasses.
bool isSubclass(Class cls, Class ancestor);

}  // namespace usernotifications::internal
