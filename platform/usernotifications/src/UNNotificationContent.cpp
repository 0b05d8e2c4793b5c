/*
 * Creates notification content objects and copies them between a base class and its mutable
 * subclass. Each class is built with the runtime on the first call to its runtimeClass(), and
 * make() creates instances from it. Both kinds of copy start from a fresh object and pass through
 * copyInto, so the list of copied fields lives in one place.
 */
#include "usernotifications/UNNotificationContent.h"

#include "runtime/ClassBuilder.h"

Class UNNotificationContent::runtimeClass() {
    static const Class cls = ClassBuilder("UNNotificationContent", NSObjectClass())
                                 .instances<UNNotificationContent>()
                                 .build();
    return cls;
}

Strong<UNNotificationContent> UNNotificationContent::make() {
    return Strong<UNNotificationContent>::adopt(
        objc_cast<UNNotificationContent>(class_createInstance(runtimeClass())));
}

// make() is the base class's here, so copying a mutable object through this method gives a plain
// UNNotificationContent.
Strong<UNNotificationContent> UNNotificationContent::copy() const {
    Strong<UNNotificationContent> content = make();
    copyInto(*content);
    return content;
}

Strong<UNMutableNotificationContent> UNNotificationContent::mutableCopy() const {
    Strong<UNMutableNotificationContent> content = UNMutableNotificationContent::make();
    copyInto(*content);
    return content;
}

// A field added to the class must be added here too, or both kinds of copy would silently lose it.
void UNNotificationContent::copyInto(UNNotificationContent& other) const {
    other.title_ = title_;
    other.subtitle_ = subtitle_;
    other.body_ = body_;
    other.badge_ = badge_;
    other.sound_ = sound_;
    other.categoryIdentifier_ = categoryIdentifier_;
    other.threadIdentifier_ = threadIdentifier_;
    other.userInfo_ = userInfo_;
    other.attachments_ = attachments_;
}

Class UNMutableNotificationContent::runtimeClass() {
    // Asking for the superclass through its runtimeClass() builds it first if nobody has used it
    // yet.
    static const Class cls =
        ClassBuilder("UNMutableNotificationContent", UNNotificationContent::runtimeClass())
            .instances<UNMutableNotificationContent>()
            .build();
    return cls;
}

Strong<UNMutableNotificationContent> UNMutableNotificationContent::make() {
    return Strong<UNMutableNotificationContent>::adopt(
        objc_cast<UNMutableNotificationContent>(class_createInstance(runtimeClass())));
}
