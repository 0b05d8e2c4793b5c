/*
 * Registers the window class once and builds windows through the runtime, storing the root
 * controller, which may be null, without loading its view.
 */
#include "uikit/UIWindow.h"

#include "runtime/ClassBuilder.h"

Class UIWindow::runtimeClass() {
    static const Class cls =
        ClassBuilder("UIWindow", NSObjectClass()).instances<UIWindow>().build();
    return cls;
}

Strong<UIWindow> UIWindow::make(Strong<UIViewController> rootViewController) {
    Strong<UIWindow> window = newObject<UIWindow>(runtimeClass());
    window->setRootViewController(std::move(rootViewController));
    return window;
}
