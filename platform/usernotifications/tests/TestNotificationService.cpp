/*
 * Implements the service extension that the extension main's tests run. On receipt it stores the
 * handler and a mutable copy of the request's content, reads the behaviour from the payload and
 * acts on it; at expiry it looks at that stored behaviour again. Hand-backs go through handBack,
 * except for the null one, and may come from the calling thread, the service's queue or a
 * download's completion. The class is registered while the program's static objects are set up, so
 * tests need only its name.
 */
#include "TestNotificationService.h"

#include <chrono>
#include <string>
#include <thread>

#include "foundation/DispatchQueue.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSURLSession.h"
#include "runtime/ClassBuilder.h"
#include "usernotifications/UNNotificationServiceExtension.h"

namespace {

class TestNotificationService : public UNNotificationServiceExtension {
  public:
    // Counting in the constructor lets tests show that a refused request never got as far as an
    // instance.
    TestNotificationService() { ++TestNotificationServiceCounters::made; }

    // Hands back the copy, titled, then changes the copy.
    void handBack(const char* title) {
        if (title != nullptr) content->setTitle(title);
        handler(content.get());
        content->setTitle("changed after");
    }

    // Lets a hand-back come from outside the call that asked for it.
    DispatchQueue queue = DispatchQueue::serial("test.service");
    std::string behaviour;
    UNNotificationContentHandler handler;
    Strong<UNMutableNotificationContent> content;
};

// Missing user info, a missing key and a value that is no text all give an empty string. For
// "test" that matches no behaviour, so the service never hands back.
std::string payloadText(const UNMutableNotificationContent& content, const std::string& key) {
    const PropertyValue* value =
        content.userInfo() != nullptr ? content.userInfo()->objectForKey(key) : nullptr;
    return value != nullptr && value->string() != nullptr ? *value->string() : std::string();
}

// Hands back under the title "attached" even if no attachment could be made, so a test must look
// at the attachments and not only at the title.
void attachAndHandBack(TestNotificationService& service, const std::string& path) {
    Strong<NSURL> url = NSURL::fileURLWithPath(path);
    if (auto attachment =
            UNNotificationAttachment::attachmentWithIdentifier("media", url.get(), nullptr))
        service.content->setAttachments({attachment});
    service.handBack("attached");
}

void download(TestNotificationService& service) {
    auto session = NSURLSession::sessionWithConfiguration(
        NSURLSessionConfiguration::defaultSessionConfiguration().get());
    Strong<NSURL> url = NSURL::URLWithString(payloadText(*service.content, "media-url"));
    // The completion may run after didReceive has returned, so it holds a reference of its own to
    // keep the service alive.
    auto retained = Strong<TestNotificationService>::retain(&service);
    session
        ->downloadTaskWithURL(url.get(),
                              [retained](NSURL* location, NSURLResponse*, NSError* error) {
                                  if (error != nullptr || location == nullptr)
                                      return retained->handBack("failed");
                                  // The new ending gives the file a name that shows its type,
                                  // which the attachment is then made from.
                                  std::string moved = location->path() + ".mp4";
                                  NSFileManager::defaultManager()->moveItemAtPath(location->path(),
                                                                                  moved);
                                  attachAndHandBack(*retained, moved);
                              })
        ->resume();
}

void didReceiveNotificationRequest(id self, SEL, UNNotificationRequest* request,
                                   UNNotificationContentHandler handler) {
    auto& service = *objc_cast<TestNotificationService>(self);
    ++TestNotificationServiceCounters::received;
    service.handler = handler;
    // Stored before a behaviour is chosen, as handBack uses both the handler and this copy.
    service.content = request->content()->mutableCopy();
    service.behaviour = payloadText(*service.content, "test");
    const std::string& behaviour = service.behaviour;
    if (behaviour == "now") {
        service.handBack("handed back");
    } else if (behaviour == "twice") {
        service.handBack("first");
        service.handBack("second");
    } else if (behaviour == "null") {
        // Calls the handler directly, since handBack would pass the copy.
        handler(nullptr);
    } else if (behaviour == "queue") {
        auto retained = Strong<TestNotificationService>::retain(&service);
        service.queue.async([retained] { retained->handBack("from the queue"); });
    } else if (behaviour == "attach") {
        attachAndHandBack(service, payloadText(*service.content, "attach-path"));
    } else if (behaviour == "download") {
        download(service);
    } else if (behaviour == "block") {
        std::this_thread::sleep_for(
            std::chrono::minutes(1));  // a faulty extension: the system must not wait
    }
}

// Behaviours other than these two are only counted here, which is how "never" stays without a
// hand-back.
void serviceExtensionTimeWillExpire(id self, SEL) {
    auto& service = *objc_cast<TestNotificationService>(self);
    ++TestNotificationServiceCounters::expired;
    if (service.behaviour == "expire-now") {
        service.handBack("expired");
    } else if (service.behaviour == "late") {
        auto retained = Strong<TestNotificationService>::retain(&service);
        service.queue.async([retained] { retained->handBack("expired"); });
    }
}

// Nothing refers to this constant; its initialiser is what registers the class. Calling the
// superclass's runtimeClass() builds that class on demand, so the order in which source files are
// initialised doesn't matter.
[[maybe_unused]] const Class kTestNotificationService =
    ClassBuilder("TestNotificationService", UNNotificationServiceExtension::runtimeClass(),
                 "NotificationTests")
        .instances<TestNotificationService>()
        .instanceMethod(kDidReceiveNotificationRequestSelector, &didReceiveNotificationRequest)
        .instanceMethod(kServiceExtensionTimeWillExpireSelector, &serviceExtensionTimeWillExpire)
        .build();

}  // namespace
