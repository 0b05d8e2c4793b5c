// What GoogleSignInManager shows to the object runtime, and the logging switch behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoogleSignInManager.h"
#include "foundation/LogCapture.h"
#include "foundation/NSString.h"
#include "runtime/MessageSend.h"

namespace latchkin {
namespace {

class GoogleSignInManagerRuntimeTest : public ::testing::Test {
  protected:
    void TearDown() override { GoogleSignInManager::setLoggingEnabled(false); }

    Class manager_ = GoogleSignInManager::runtimeClass();
};

TEST_F(GoogleSignInManagerRuntimeTest, RegisteredByNameUnderNSObject) {
    EXPECT_EQ(NSClassFromString("Latchkin.GoogleSignInManager"), manager_);
    EXPECT_STREQ(class_getTypeName(manager_), "GoogleSignInManager");
    EXPECT_EQ(class_getSuperclass(manager_), NSObjectClass());
}

TEST_F(GoogleSignInManagerRuntimeTest, MethodsWithTheirEncodings) {
    struct Case {
        const char* selector;
        bool isClassMethod;
        const char* types;
    };
    for (const Case& c : {
             Case{"signIn::", true, "v32@0:8^?16^?24"},
             Case{"signOut", true, "v16@0:8"},
             Case{"setLoggingEnabled:", true, "v20@0:8B16"},
             Case{"isLoggingEnabled", true, "B16@0:8"},
             Case{"setIsLoggingEnabled:", true, "v20@0:8B16"},
             Case{"initializeInternal:", true, "v24@0:8@16"},
             Case{"originalOpenUrlImplementation", true, "^?16@0:8"},
             Case{"setOriginalOpenUrlImplementation:", true, "v24@0:8^?16"},
             Case{"originalOpenUrlSelector", true, ":16@0:8"},
             Case{"setOriginalOpenUrlSelector:", true, "v24@0:8:16"},
             Case{"swizzledOpenUrl:open:options:", false, "B40@0:8@16@24@32"},
             Case{"init", false, "@16@0:8"},
         }) {
        SCOPED_TRACE(c.selector);
        Class owner = c.isClassMethod ? objc_getMetaClass(manager_) : manager_;
        Method method = class_getInstanceMethod(owner, sel_registerName(c.selector));
        ASSERT_NE(method, nullptr);
        EXPECT_NE(class_getInstanceMethod(class_getSuperclass(owner), sel_registerName(c.selector)),
                  method);
        EXPECT_STREQ(method_getTypeEncoding(method), c.types);
    }
}

TEST_F(GoogleSignInManagerRuntimeTest, ClassPropertiesWithTheirAccessors) {
    struct Case {
        const char* name;
        const char* attributes;
    };
    for (const Case& c : {
             Case{"isLoggingEnabled", "TB,N,GisLoggingEnabled,SsetIsLoggingEnabled:"},
             Case{"originalOpenUrlImplementation",
                  "T^?,N,GoriginalOpenUrlImplementation,SsetOriginalOpenUrlImplementation:"},
             Case{"originalOpenUrlSelector",
                  "T:,N,GoriginalOpenUrlSelector,SsetOriginalOpenUrlSelector:"},
         }) {
        SCOPED_TRACE(c.name);
        objc_property_t property = class_getClassProperty(manager_, c.name);
        ASSERT_NE(property, nullptr);
        EXPECT_STREQ(property_getAttributes(property), c.attributes);
    }
}

TEST_F(GoogleSignInManagerRuntimeTest, InitIsTheRootInitializer) {
    Strong<NSObject> instance = newObject(manager_);
    ASSERT_TRUE(instance);
    EXPECT_EQ(object_getClass(instance.get()), manager_);
    EXPECT_NE(dynamic_cast<GoogleSignInManager*>(instance.get()), nullptr);
}

TEST_F(GoogleSignInManagerRuntimeTest, EveryStoreOfTheSwitchWins) {
    const SEL getter = sel_registerName("isLoggingEnabled");
    auto stored = [&] { return msgSend<bool>(manager_, getter); };
    EXPECT_FALSE(stored());

    googleSignIn_setLoggingEnabled(true);
    EXPECT_TRUE(stored());
    msgSend<void>(manager_, sel_registerName("setIsLoggingEnabled:"), false);
    EXPECT_FALSE(GoogleSignInManager::isLoggingEnabled());
    msgSend<void>(manager_, sel_registerName("setLoggingEnabled:"), true);
    EXPECT_TRUE(stored());
    GoogleSignInManager::setIsLoggingEnabled(false);
    EXPECT_FALSE(stored());
    GoogleSignInManager::setLoggingEnabled(true);
    EXPECT_TRUE(stored());
}

TEST_F(GoogleSignInManagerRuntimeTest, HookStateAccessorsStoreWhatTheyAreGiven) {
    const SEL openUrl = sel_registerName("application:openURL:options:");
    auto original = [](id, SEL, id, id, id) { return false; };
    const OpenUrlImplementation implementation = original;
    msgSend<void>(manager_, sel_registerName("setOriginalOpenUrlSelector:"), openUrl);
    msgSend<void>(manager_, sel_registerName("setOriginalOpenUrlImplementation:"), implementation);
    EXPECT_EQ(msgSend<SEL>(manager_, sel_registerName("originalOpenUrlSelector")), openUrl);
    EXPECT_EQ(
        msgSend<OpenUrlImplementation>(manager_, sel_registerName("originalOpenUrlImplementation")),
        implementation);
    msgSend<void>(manager_, sel_registerName("setOriginalOpenUrlSelector:"),
                  static_cast<SEL>(nullptr));
    msgSend<void>(manager_, sel_registerName("setOriginalOpenUrlImplementation:"),
                  static_cast<OpenUrlImplementation>(nullptr));
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlSelector(), nullptr);
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(), nullptr);
}

TEST_F(GoogleSignInManagerRuntimeTest, InitializeInternalTakesAStringObject) {
    GoogleSignInManager::setLoggingEnabled(true);
    LogCapture log;
    Strong<NSString> name = NSString::make("NoSuchDelegateClass");
    msgSend<void>(manager_, sel_registerName("initializeInternal:"), name.get());
    msgSend<void>(manager_, sel_registerName("initializeInternal:"),
                  static_cast<NSString*>(nullptr));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "[GoogleSignIn - VERBOSE] Swizzling openUrl method",
                               "[GoogleSignIn - ERROR] Class 'NoSuchDelegateClass' not found",
                               "[GoogleSignIn - VERBOSE] Swizzling openUrl method",
                               "[GoogleSignIn - ERROR] Class '' not found"}));
}

}  // namespace
}  // namespace latchkin
