/*
 * Sets up a device for the notification service and collects what a test can observe of it: log
 * lines, queued events, contents handed back and finished downloads. A PushwrenDevice has to exist
 * before the account helpers are used, as they work on the group container of the current device.
 * The content handler and the download wrapper write to shared state under a mutex, so a test can
 * wait while completions arrive on other threads. The wrapper replaces a method on the class
 * itself and keeps the original in a static, which allows one probe at a time.
 */
#include "PushwrenTesting.h"

#include "foundation/DeviceLayout.h"
#include "foundation/PropertyList.h"
#include "runtime/MessageSend.h"

namespace pushwren::testing {

// device_ is declared before bundle_, so its path is ready when the lambda runs. The files are all
// written before the lambda returns the path that bundle_ is made from.
PushwrenDevice::PushwrenDevice(std::optional<PropertyValue> appGroupName)
    : bundle_([&] {
          const std::filesystem::path bundle = device_.path() / "Pushwren.appex";
          std::filesystem::create_directories(bundle);
          PropertyValue::Dictionary info =
              *plist::readFile(REELWICK_PUSHWREN_INFO_PLIST)->dictionary();
          // The value is stored with whatever type it has, so a test can put a number there.
          // Without a value the key is erased, since the copied Info.plist may bring one.
          if (appGroupName)
              info[kAppGroupNameKey] = *appGroupName;
          else
              info.erase(kAppGroupNameKey);
          plist::writeFile(bundle / "Info.plist", PropertyValue(info), plist::Format::xml);
          std::filesystem::copy_file(REELWICK_PUSHWREN_ENTITLEMENTS, bundle / "entitlements.plist");
          return bundle;
      }()) {}

Strong<NSUserDefaults> PushwrenDevice::groupDefaults() {
    return NSUserDefaults::initWithSuiteName(kAppGroup);
}

// Leaves other keys alone: a region or identity map stored earlier is still there after a second
// call.
void PushwrenDevice::setAccount(const std::string& accountId, const std::string& token,
                                const std::string& deviceId) {
    Strong<NSUserDefaults> defaults = groupDefaults();
    defaults->setObject(accountId, "ct_accountId");
    defaults->setObject(token, "ct_accountToken");
    defaults->setObject(deviceId, "ct_deviceId");
}

// A missing file, a missing "Events" key and a value that is not an array all give an empty array.
PropertyValue::Array PushwrenDevice::engagementEvents(const std::string& accountId) {
    std::optional<PropertyValue> state = plist::readFile(
        device::appGroupContainer(kAppGroup) / "Library" / "Engagement" / (accountId + ".plist"));
    const PropertyValue* events = state ? state->find("Events") : nullptr;
    return events != nullptr && events->array() != nullptr ? *events->array()
                                                           : PropertyValue::Array{};
}

Strong<NotificationService> makeService() {
    return newObject<NotificationService>(NotificationService::runtimeClass());
}

Strong<UNNotificationRequest> requestWithUserInfo(std::optional<PropertyValue::Dictionary> userInfo,
                                                  const std::string& threadIdentifier) {
    Strong<UNMutableNotificationContent> content = UNMutableNotificationContent::make();
    content->setTitle("Reels");
    content->setBody("Spin again");
    content->setThreadIdentifier(threadIdentifier);
    // No value leaves the user information unset, while an empty dictionary is set as such. The
    // request step treats the two differently.
    if (userInfo) content->setUserInfo(NSDictionary::make(std::move(*userInfo)));
    return UNNotificationRequest::requestWithIdentifier("request-1", *content);
}

std::vector<std::string> cleverTapLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (std::string& text : log.texts())
        if (text.starts_with("[CleverTap]")) lines.push_back(std::move(text));
    return lines;
}

// The handler holds its own share of the state, so it may be called after the HandBacks object is
// gone.
UNNotificationContentHandler HandBacks::handler() const {
    return [state = state_](UNNotificationContent* content) {
        std::lock_guard lock(state->mutex);
        // The copy keeps later changes to the service's content out of the record. A null content
        // is recorded too and raises the count.
        state->contents.push_back(content != nullptr ? content->copy() : nullptr);
        state->changed.notify_all();
    };
}

std::size_t HandBacks::count() const {
    std::lock_guard lock(state_->mutex);
    return state_->contents.size();
}

std::optional<std::vector<Strong<UNNotificationContent>>> HandBacks::waitFor(
    std::size_t count) const {
    // The condition is tested before any waiting, so contents that are already there come back at
    // once.
    std::unique_lock lock(state_->mutex);
    if (!state_->changed.wait_for(lock, kPatience,
                                  [&] { return state_->contents.size() >= count; }))
        return std::nullopt;
    return state_->contents;
}

namespace {

// This selector, the function type below and load() describe one method. If its parameters change,
// all three have to change together, because the calls go through casts that the compiler can't
// check.
constexpr const char* kLoadSelector = "loadAttachmentForUrlString:withType:completionHandler:";
using LoadImplementation = void (*)(id, SEL, NSString*, NSString*, AttachmentCompletion);

}  // namespace

DownloadProbe::DownloadProbe() {
    // Made before the swap, because load() uses it from the first call on.
    state_ = std::make_shared<State>();
    Method method = class_getInstanceMethod(NotificationService::runtimeClass(),
                                            sel_registerName(kLoadSelector));
    original_ = method_setImplementation(method, reinterpret_cast<IMP>(&DownloadProbe::load));
}

DownloadProbe::~DownloadProbe() {
    Method method = class_getInstanceMethod(NotificationService::runtimeClass(),
                                            sel_registerName(kLoadSelector));
    // The original goes back in before the state is dropped, so that a new call no longer reaches
    // load() when state_ is empty.
    method_setImplementation(method, original_);
    state_.reset();
}

std::size_t DownloadProbe::started() const {
    std::lock_guard lock(state_->mutex);
    return state_->started;
}

bool DownloadProbe::waitForCompletions(std::size_t count) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kPatience, [&] { return state_->completed >= count; });
}

void DownloadProbe::load(id self, SEL selector, NSString* url, NSString* type,
                         AttachmentCompletion completion) {
    // A local share lets a completion that arrives after the probe's end still count, and into the
    // state of its own probe.
    std::shared_ptr<State> state = state_;
    {
        std::lock_guard lock(state->mutex);
        ++state->started;
    }
    // The real completion runs first and outside the lock. Once a wait for completions succeeds,
    // whatever that many completions did, such as handing the content back, is done.
    AttachmentCompletion counted = [state, completion](UNNotificationAttachment* attachment) {
        completion(attachment);
        std::lock_guard lock(state->mutex);
        ++state->completed;
        state->changed.notify_all();
    };
    reinterpret_cast<LoadImplementation>(original_)(self, selector, url, type, counted);
}

}  // namespace pushwren::testing
