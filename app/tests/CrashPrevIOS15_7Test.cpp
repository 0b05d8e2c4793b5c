#include <gtest/gtest.h>

#include "foundation/NSString.h"
#include "runtime/Strong.h"
#include "storekit/SKStoreProductViewController.h"

namespace {

const SEL kSceneDisconnected = sel_registerName("sceneDisconnected:");
const SEL kAppWillTerminate = sel_registerName("appWillTerminate");

TEST(StoreProductSheet, AnswersBothMethodsWithThePlatformEncodings) {
    Class sheet = SKStoreProductViewController::runtimeClass();
    Method scene = class_getInstanceMethod(sheet, kSceneDisconnected);
    Method terminate = class_getInstanceMethod(sheet, kAppWillTerminate);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(terminate, nullptr);
    EXPECT_STREQ(method_getTypeEncoding(scene), "v24@0:8@16");
    EXPECT_STREQ(method_getTypeEncoding(terminate), "v16@0:8");
    // The methods are the sheet's own, not its superclass's.
    EXPECT_EQ(class_getInstanceMethod(UIViewController::runtimeClass(), kSceneDisconnected),
              nullptr);
}

TEST(StoreProductSheet, MessagesInAnyOrderLeaveTheSheetAsItWas) {
    auto sheet =
        newObject<SKStoreProductViewController>(SKStoreProductViewController::runtimeClass());
    auto argument = NSString::make("scene");
    const id arguments[] = {nullptr, argument.get(), sheet.get()};
    for (int round = 0; round < 3; ++round) {
        for (id any : arguments) {
            msgSend<void>(sheet.get(), kSceneDisconnected, any);
            msgSend<void>(sheet.get(), kAppWillTerminate);
        }
        msgSend<void>(sheet.get(), kAppWillTerminate);
    }
    EXPECT_FALSE(sheet->isViewLoaded());
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_EQ(object_getClass(sheet.get()), SKStoreProductViewController::runtimeClass());
    EXPECT_EQ(argument->utf8(), "scene");
}

}  // namespace
