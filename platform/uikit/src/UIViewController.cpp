/*
 * Loads a controller's view at most once by message, so a subclass's override runs, and loads a
 * presented controller before storing it.
 */
#include "uikit/UIViewController.h"

#include "runtime/ClassBuilder.h"

namespace {

// Does nothing, but gives a subclass's call to super a method to reach.
void viewDidLoad(id, SEL) {}

}  // namespace

Class UIViewController::runtimeClass() {
    static const Class cls = ClassBuilder("UIViewController", NSObjectClass())
                                 .instances<UIViewController>()
                                 .instanceMethod("viewDidLoad", &viewDidLoad)
                                 .build();
    return cls;
}

void UIViewController::loadViewIfNeeded() {
    if (viewLoaded_) return;
    // Set before the message, so an override that calls loadViewIfNeeded again returns at once
    // instead of recursing.
    viewLoaded_ = true;
    static const SEL selector = sel_registerName("viewDidLoad");
    msgSend<void>(this, selector);
}

void UIViewController::presentViewController(Strong<UIViewController> controller) {
    if (controller) controller->loadViewIfNeeded();
    presented_ = std::move(controller);
}

void UIViewController::dismissPresentedViewController() { presented_ = nullptr; }
