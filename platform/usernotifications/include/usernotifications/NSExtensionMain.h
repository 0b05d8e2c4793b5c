// The extension main: the entry point of a notification extension executable (link the
// usernotifications_main library, whose `main` calls NSExtensionMain). It plays the system's
// part for one notification: it reads the main bundle's Info.plist, makes the principal
// class through the runtime, hands it one request and writes what is shown.
//
// Info.plist:
//   "NSExtension" = {
//       "NSExtensionPointIdentifier" = kServiceExtensionPointIdentifier or
//                                      kContentExtensionPointIdentifier;
//       "NSExtensionPrincipalClass"  = the run-time name of the principal class;
//   }
//
// Talking to the system (a parent process such as `device push`):
//   arguments  [--time-limit SECONDS]: the time the extension is granted (a positive
//              number, fractions allowed); kServiceExtensionTimeLimit by default.
//   stdin      one remote payload: a JSON object of at most kMaximumPayloadLength bytes
//              (see UNNotificationRequest::requestWithPayload). The request gets a new
//              identifier (a UUID).
//   stdout     one JSON object and a line break:
//              - service extension: the content shown (usernotifications/
//                NotificationContentJSON.h), its attachments' files moved into the
//                notification store;
//              - content extension: the dictionary the controller shows.
//   stderr     messages.
//   exit       0 when something was shown; 2 for bad arguments, a request that is no JSON
//              object or too long, or a bundle without the keys or principal class; 1 when
//              the result could not be written (a user information that JSON cannot hold).
//
// Service extension (see usernotifications/UNNotificationServiceExtension.h): a payload
// whose "mutable-content" is not 1 is shown as it came, without starting the extension, as
// on the phone. Otherwise the main thread sends "didReceiveNotificationRequest:
// withContentHandler:" and runs the main queue until the content comes back; when the time
// limit passes first it sends "serviceExtensionTimeWillExpire" and waits up to
// kExpiryGracePeriod more. It shows the content of the first hand-back, or the request's own
// content when none came; later hand-backs are ignored. Should the extension hold the main
// thread past the time limit and grace period, the content is shown all the same and the
// process ends.
//
// Content extension (see usernotifications/UNNotificationContentExtension.h): the request
// is delivered as a UNNotification to the principal view controller, and what it shows is
// written.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <span>
#include <string_view>

inline constexpr const char* kServiceExtensionPointIdentifier = "usernotifications.service";
inline constexpr const char* kContentExtensionPointIdentifier =
    "usernotifications.content-extension";
inline constexpr const char* kExtensionKey = "NSExtension";
inline constexpr const char* kExtensionPointIdentifierKey = "NSExtensionPointIdentifier";
inline constexpr const char* kExtensionPrincipalClassKey = "NSExtensionPrincipalClass";

inline constexpr std::chrono::seconds kServiceExtensionTimeLimit{30};
inline constexpr std::chrono::seconds kExpiryGracePeriod{2};
// The largest payload a remote notification carries.
inline constexpr std::size_t kMaximumPayloadLength = 4096;

// Runs the main bundle's extension with the arguments (those after the program's name) on
// the request in `input`, writing to `output` and `errors`; answers the exit status. Runs on
// the main thread, which it uses as the platform does. For tests: extensions use
// NSExtensionMain.
int runNotificationExtension(std::span<const std::string_view> arguments, std::istream& input,
                             std::ostream& output, std::ostream& errors);

// Runs with the process's arguments and standard streams, then ends the process at once
// with the exit status, without running destructors, as the system ends an extension; the
// extension's own threads may still be at work.
[[noreturn]] void NSExtensionMain(int argc, char** argv);
