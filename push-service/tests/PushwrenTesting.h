// Test support for the notification service: a fresh device whose main bundle is Pushwren's,
// a content handler that records what comes back, and a probe that tells when each media
// download's completion has returned.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "NotificationService.h"
#include "foundation/LogCapture.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/PropertyValue.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"
#include "usernotifications/UNNotificationRequest.h"

namespace pushwren::testing {

inline constexpr const char* kAppGroup = "group.com.quenfold.reelwick";
inline constexpr const char* kBundleIdentifier = "com.quenfold.reelwick.Pushwren";
inline constexpr std::chrono::seconds kPatience{30};

// A fresh device directory holding a copy of Pushwren's bundle files, the main bundle for
// the object's life. Its Info.plist has `appGroupName` under "AppGroupName", or no such key.
class PushwrenDevice {
  public:
    explicit PushwrenDevice(std::optional<PropertyValue> appGroupName = PropertyValue(kAppGroup));

    const std::filesystem::path& path() const { return device_.path(); }
    static Strong<NSUserDefaults> groupDefaults();
    // Sets "ct_accountId", "ct_accountToken" and "ct_deviceId" in the group's defaults.
    static void setAccount(const std::string& accountId, const std::string& token,
                           const std::string& deviceId);
    // The engagement client's queued events for the account.
    static PropertyValue::Array engagementEvents(const std::string& accountId);

  private:
    ScopedDeviceDirectory device_;
    ScopedMainBundle bundle_;
};

// A new instance of the principal class, made as the system makes it.
Strong<NotificationService> makeService();

// A request whose content has this payload as its user information (none for none).
Strong<UNNotificationRequest> requestWithUserInfo(std::optional<PropertyValue::Dictionary> userInfo,
                                                  const std::string& threadIdentifier = "");

// The text of each console line that begins "[CleverTap]", in order.
std::vector<std::string> cleverTapLines(const LogCapture& log);

// Records each content handed back: a copy as it was at that moment, and the thread.
class HandBacks {
  public:
    UNNotificationContentHandler handler() const;
    std::size_t count() const;
    // The contents handed back, once there are at least `count`; none after kPatience.
    std::optional<std::vector<Strong<UNNotificationContent>>> waitFor(std::size_t count) const;

  private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::vector<Strong<UNNotificationContent>> contents;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// For its life, NotificationService's "loadAttachmentForUrlString:withType:completionHandler:"
// is wrapped so that the probe counts each completion once it has returned.
class DownloadProbe {
  public:
    DownloadProbe();
    DownloadProbe(const DownloadProbe&) = delete;
    DownloadProbe& operator=(const DownloadProbe&) = delete;
    ~DownloadProbe();

    std::size_t started() const;
    // True once `count` completions have returned; false after kPatience.
    bool waitForCompletions(std::size_t count) const;

  private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::size_t started = 0;
        std::size_t completed = 0;
    };
    static void load(id self, SEL selector, NSString* url, NSString* type,
                     AttachmentCompletion completion);

    static inline IMP original_ = nullptr;
    static inline std::shared_ptr<State> state_;
};

}  // namespace pushwren::testing
