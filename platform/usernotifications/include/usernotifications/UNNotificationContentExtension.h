// The notification content extension point: a view controller that shows one delivered
// notification in its expanded form.
//
// A content extension's principal class is a UIViewController subclass (uikit/
// UIViewController.h), registered when its image loads and named under "NSExtension" in its
// Info.plist (see usernotifications/NSExtensionMain.h). The system, on the main thread:
//
//   1. makes the controller ("alloc", "init") and loads its view, which sends "viewDidLoad";
//   2. sends "didReceiveNotification:"  void (id self, SEL, UNNotification* notification)
//      which the controller must answer;
//   3. runs the main queue's pending work (bounded by the time limit), so that work the
//      controller posted to it takes effect;
//   4. reads what the controller shows from "displayedContent"
//        NSDictionary* (id self, SEL)
//      a dictionary that the controller keeps (not a new reference), made of values that
//      JSON can hold; a controller that does not answer it, or answers null, shows an empty
//      dictionary.
//
// What the keys of the shown dictionary mean is the controller's own affair.
#pragma once

inline constexpr const char* kDidReceiveNotificationSelector = "didReceiveNotification:";
inline constexpr const char* kDisplayedContentSelector = "displayedContent";
