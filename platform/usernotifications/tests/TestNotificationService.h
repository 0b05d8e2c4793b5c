// TestNotificationService ("NotificationTests.TestNotificationService"): a service extension
// whose behaviour the payload's "test" member picks, for the extension main's tests and the
// test extension bundle:
//
//   "now"         hands back a copy titled "handed back" at once
//   "twice"       hands back "first", then "second", at once
//   "null"        hands back null at once
//   "queue"       hands back "from the queue" later, from a queue of its own
//   "attach"      attaches the file at "attach-path" (identifier "media") and hands back
//   "download"    downloads "media-url", moves the file to its path plus ".mp4", attaches it
//                 and hands back, from the download's completion
//   "expire-now"  hands back "expired" when told of the expiry, at once
//   "late"        hands back "expired" from its queue after being told of the expiry
//   "block"       holds the main thread in didReceive for up to a minute, handing nothing back
//   anything else never hands back
//
// After each hand-back it changes its copy's title to "changed after", so a system that
// shows the copy as it is later, not as it was handed back, is caught.
#pragma once

#include <atomic>

struct TestNotificationServiceCounters {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> received{0};
    static inline std::atomic<int> expired{0};

    static void reset() {
        made = 0;
        received = 0;
        expired = 0;
    }
};
