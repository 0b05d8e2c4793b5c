// The open-URL hook: its installation on each shape of app delegate class, what it answers
// and calls, and its log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoogleSignInManager.h"
#include "LatchkinTesting.h"
#include "foundation/LogCapture.h"
#include "foundation/NSDictionary.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "runtime/MessageSend.h"
#include "signin/testing/ScopedRedirectBundle.h"
#include "uikit/UIApplication.h"

namespace latchkin {
namespace {

using testing::DelegateShape;
using testing::kRedirectScheme;
using testing::makeDelegateClass;
using testing::OriginalOpenUrl;

const std::string kVerbose = "[GoogleSignIn - VERBOSE] ";
const std::string kError = "[GoogleSignIn - ERROR] ";
const std::string kSwizzling = kVerbose + "Swizzling openUrl method";
const std::string kCallingOriginal = kVerbose + "Calling original openUrl method";
const std::string kNoOriginal = kVerbose + "There was no original openUrl method, returning 'true'";

SEL openUrlSelector() { return sel_registerName("application:openURL:options:"); }

IMP hookImplementation() {
    return class_getMethodImplementation(GoogleSignInManager::runtimeClass(),
                                         sel_registerName("swizzledOpenUrl:open:options:"));
}

Strong<NSURL> url(const std::string& text) {
    Strong<NSURL> parsed = NSURL::URLWithString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed;
}

std::string openedLine(const std::string& shown) {
    return kVerbose + "Opened url absolute sting: '" + shown + "'";
}

class OpenUrlHookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetHook();
        OriginalOpenUrl::reset();
        GoogleSignInManager::setLoggingEnabled(true);
    }
    void TearDown() override {
        resetHook();
        GoogleSignInManager::setLoggingEnabled(false);
        UIApplication::sharedApplication()->setDelegate(nullptr);
    }

    // Forgets an earlier test's hook through the class properties' setters, as outside code
    // could; the classes an earlier test hooked are never used again.
    static void resetHook() {
        Class manager = GoogleSignInManager::runtimeClass();
        msgSend<void>(manager, sel_registerName("setOriginalOpenUrlSelector:"),
                      static_cast<SEL>(nullptr));
        msgSend<void>(manager, sel_registerName("setOriginalOpenUrlImplementation:"),
                      static_cast<OpenUrlImplementation>(nullptr));
    }

    // Makes an instance of the class the application's delegate.
    Strong<NSObject> installDelegate(Class cls) {
        Strong<NSObject> delegate = Strong<NSObject>::adopt(class_createInstance(cls));
        UIApplication::sharedApplication()->setDelegate(delegate);
        return delegate;
    }

    bool open(const std::string& text) {
        return UIApplication::sharedApplication()->openURL(url(text).get());
    }

    std::vector<std::string> lines() const { return log_.texts(); }

    ScopedDeviceDirectory device_;
    ScopedRedirectBundle bundle_{device_.path(), kRedirectScheme};
    LogCapture log_;
};

TEST_F(OpenUrlHookTest, OwnMethodIsReplacedAndGetsUntakenUrlsWithItsAnswer) {
    Class cls = makeDelegateClass("OwnDelegate", DelegateShape::ownMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));

    EXPECT_EQ(class_getMethodImplementation(cls, openUrlSelector()), hookImplementation());
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlSelector(), openUrlSelector());
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(),
              &OriginalOpenUrl::implementation);

    Strong<NSObject> delegate = installDelegate(cls);
    Strong<NSDictionary> options =
        NSDictionary::make({{"UIApplicationOpenURLOptionsSourceApplicationKey", "x"}});
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        OriginalOpenUrl::reset();
        OriginalOpenUrl::setAnswer(answer);
        Strong<NSURL> link = url("https://example.com/page");
        EXPECT_EQ(UIApplication::sharedApplication()->openURL(link.get(), options.get()), answer);
        ASSERT_EQ(OriginalOpenUrl::calls().size(), 1u);
        const auto& call = OriginalOpenUrl::calls().front();
        EXPECT_EQ(call.receiver, delegate.get());
        EXPECT_EQ(call.selector, openUrlSelector());
        EXPECT_EQ(call.application, UIApplication::sharedApplication());
        EXPECT_EQ(call.url, link.get());
        EXPECT_EQ(call.options, options.get());
    }
    const std::string opened = openedLine("https://example.com/page");
    EXPECT_EQ(lines(), (std::vector<std::string>{kSwizzling, opened, kCallingOriginal, opened,
                                                 kCallingOriginal}));
}

TEST_F(OpenUrlHookTest, InheritedMethodIsReplacedInTheSuperclassForEverySubclass) {
    Class base = makeDelegateClass("BaseDelegate", DelegateShape::ownMethod);
    Class delegateClass = makeDelegateClass("ChildDelegate", DelegateShape::noMethod, base);
    Class sibling = makeDelegateClass("SiblingDelegate", DelegateShape::noMethod, base);
    GoogleSignInManager::initializeInternal(class_getName(delegateClass));

    EXPECT_EQ(class_getInstanceMethod(delegateClass, openUrlSelector()),
              class_getInstanceMethod(base, openUrlSelector()));
    EXPECT_EQ(class_getMethodImplementation(base, openUrlSelector()), hookImplementation());
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(),
              &OriginalOpenUrl::implementation);

    // The sibling runs the hook too: it takes the redirect and hands on everything else.
    Strong<NSObject> other = installDelegate(sibling);
    EXPECT_TRUE(open(std::string(kRedirectScheme) + ":/callback?id_token=t"));
    EXPECT_TRUE(OriginalOpenUrl::calls().empty());
    OriginalOpenUrl::setAnswer(false);
    EXPECT_FALSE(open("https://example.com/"));
    ASSERT_EQ(OriginalOpenUrl::calls().size(), 1u);
    EXPECT_EQ(OriginalOpenUrl::calls().front().receiver, other.get());
}

TEST_F(OpenUrlHookTest, MissingMethodIsAddedAndUntakenUrlsAreAnsweredTrue) {
    Class cls = makeDelegateClass("BareDelegate", DelegateShape::noMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));

    Method added = class_getInstanceMethod(cls, openUrlSelector());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(method_getImplementation(added), hookImplementation());
    EXPECT_STREQ(method_getTypeEncoding(added), "B40@0:8@16@24@32");
    EXPECT_EQ(class_getInstanceMethod(NSObjectClass(), openUrlSelector()),
              nullptr);  // on the class itself
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(), nullptr);

    Strong<NSObject> delegate = installDelegate(cls);
    EXPECT_TRUE(open("https://example.com/a?b=c"));
    EXPECT_EQ(lines(), (std::vector<std::string>{kSwizzling, openedLine("https://example.com/a"),
                                                 kNoOriginal}));
}

TEST_F(OpenUrlHookTest, InstancesThatRespondWithoutAMethodAreLeftAlone) {
    Class cls = makeDelegateClass("ForwardingDelegate", DelegateShape::respondsWithout);
    GoogleSignInManager::initializeInternal(class_getName(cls));

    EXPECT_EQ(class_getInstanceMethod(cls, openUrlSelector()), nullptr);
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlSelector(), openUrlSelector());
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(), nullptr);
    EXPECT_EQ(lines(), std::vector<std::string>{kSwizzling});
}

TEST_F(OpenUrlHookTest, RefusedAdditionChangesNothingAndNamesTheTypeWithoutItsModule) {
    for (const char* module : {"", "GameModule"}) {
        SCOPED_TRACE(module);
        resetHook();
        LogCapture log;
        Class cls =
            makeDelegateClass("SealedDelegate", DelegateShape::noMethod, NSObjectClass(), module);
        class_sealMethods(cls);
        GoogleSignInManager::initializeInternal(class_getName(cls));

        EXPECT_EQ(class_getInstanceMethod(cls, openUrlSelector()), nullptr);
        EXPECT_EQ(GoogleSignInManager::originalOpenUrlSelector(), openUrlSelector());
        EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(), nullptr);
        const std::string type = class_getTypeName(cls);
        EXPECT_EQ(type.rfind("SealedDelegate", 0), 0u) << "no module in " << type;
        EXPECT_EQ(log.texts(),
                  (std::vector<std::string>{
                      kSwizzling,
                      kError + "Can't swizzle selector 'application:openURL:options:' of class '" +
                          type + "'"}));
    }
}

TEST_F(OpenUrlHookTest, UnknownNameHooksNothing) {
    Class cls = makeDelegateClass("UntouchedDelegate", DelegateShape::ownMethod);
    for (const std::string name :
         {"NoSuchDelegate", "", "100%@%d%%{}", "Latchkin.GoogleSignInManager "}) {
        SCOPED_TRACE(name);
        LogCapture log;
        GoogleSignInManager::initializeInternal(name);
        EXPECT_EQ(log.texts(), (std::vector<std::string>{
                                   kSwizzling, kError + "Class '" + name + "' not found"}));
        EXPECT_EQ(GoogleSignInManager::originalOpenUrlSelector(), nullptr);
        EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(), nullptr);
    }
    // The delegate's own method still gets its URLs directly.
    Strong<NSObject> delegate = installDelegate(cls);
    EXPECT_TRUE(open(std::string(kRedirectScheme) + ":/callback?id_token=t"));
    EXPECT_EQ(OriginalOpenUrl::calls().size(), 1u);
}

TEST_F(OpenUrlHookTest, ClassNameFromTheGameIsReadAsUtf8WithReplacement) {
    googleSignIn_initialize(
        "Game\xff"
        "Delegate\xe2\x82");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           kSwizzling, kError + "Class 'Game\uFFFDDelegate\uFFFD' not found"}));

    Class cls = makeDelegateClass("D\u00e9l\u00e9gu\u00e9", DelegateShape::ownMethod);
    googleSignIn_initialize(class_getName(cls));
    EXPECT_EQ(class_getMethodImplementation(cls, openUrlSelector()), hookImplementation());
}

TEST_F(OpenUrlHookTest, TakenUrlIsAnsweredTrueWithoutTheOriginal) {
    Class cls = makeDelegateClass("TakingDelegate", DelegateShape::ownMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    Strong<NSObject> delegate = installDelegate(cls);
    OriginalOpenUrl::setAnswer(false);

    EXPECT_TRUE(open(std::string(kRedirectScheme) + ":/callback?id_token=secret#frag"));
    EXPECT_TRUE(OriginalOpenUrl::calls().empty());
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  kSwizzling, openedLine(std::string(kRedirectScheme) + ":/callback"),
                  kVerbose + "Url is handled by " + class_getName(SignInClient::runtimeClass())}));
}

TEST_F(OpenUrlHookTest, LoggedUrlStopsBeforeQueryAndFragment) {
    Class cls = makeDelegateClass("LoggingDelegate", DelegateShape::noMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    Strong<NSObject> delegate = installDelegate(cls);
    struct Case {
        const char* url;
        const char* shown;
    };
    for (const Case& c :
         {Case{"https://example.com/a/b", "https://example.com/a/b"},
          Case{"https://example.com/a?token=secret", "https://example.com/a"},
          Case{"https://example.com/a#frag?x=1", "https://example.com/a"},
          Case{"https://example.com/a?x=1#f", "https://example.com/a"},
          Case{"https://example.com/?", "https://example.com/"},
          Case{"https://example.com/50%25off/%40%25d", "https://example.com/50%25off/%40%25d"}}) {
        SCOPED_TRACE(c.url);
        Strong<NSURL> link = url(c.url);
        ASSERT_TRUE(link);
        LogCapture log;
        EXPECT_TRUE(UIApplication::sharedApplication()->openURL(link.get()));
        ASSERT_FALSE(log.texts().empty());
        EXPECT_EQ(log.texts().front(), openedLine(c.shown));
    }
}

TEST_F(OpenUrlHookTest, NothingIsLoggedWhileLoggingIsOff) {
    GoogleSignInManager::setLoggingEnabled(false);
    LogCapture log;
    GoogleSignInManager::initializeInternal("NoSuchDelegate");
    Class sealed = makeDelegateClass("QuietSealedDelegate", DelegateShape::noMethod);
    class_sealMethods(sealed);
    GoogleSignInManager::initializeInternal(class_getName(sealed));
    resetHook();
    Class cls = makeDelegateClass("QuietDelegate", DelegateShape::ownMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    Strong<NSObject> delegate = installDelegate(cls);
    EXPECT_TRUE(open(std::string(kRedirectScheme) + ":/callback?id_token=t"));
    EXPECT_TRUE(open("https://example.com/"));
    resetHook();
    Class bare = makeDelegateClass("QuietBareDelegate", DelegateShape::noMethod);
    GoogleSignInManager::initializeInternal(class_getName(bare));
    delegate = installDelegate(bare);
    EXPECT_TRUE(open("https://example.com/"));

    EXPECT_EQ(OriginalOpenUrl::calls().size(), 1u);
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(OpenUrlHookTest, LaterInitializationChangesNothing) {
    Class cls = makeDelegateClass("TwiceDelegate", DelegateShape::ownMethod);
    Class other = makeDelegateClass("OtherDelegate", DelegateShape::ownMethod);
    Class bare = makeDelegateClass("OtherBareDelegate", DelegateShape::noMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    LogCapture log;
    for (Class again : {cls, other, bare})
        GoogleSignInManager::initializeInternal(class_getName(again));

    EXPECT_TRUE(log.texts().empty());
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(),
              &OriginalOpenUrl::implementation);
    EXPECT_EQ(class_getMethodImplementation(other, openUrlSelector()),
              reinterpret_cast<IMP>(&OriginalOpenUrl::implementation));
    EXPECT_EQ(class_getInstanceMethod(bare, openUrlSelector()), nullptr);

    // The hook hands an untaken URL to the original once: it never calls itself.
    Strong<NSObject> delegate = installDelegate(cls);
    EXPECT_TRUE(open("https://example.com/"));
    EXPECT_EQ(OriginalOpenUrl::calls().size(), 1u);
}

TEST_F(OpenUrlHookTest, InitializationAfterAnUnknownNameHooks) {
    GoogleSignInManager::initializeInternal("NoSuchDelegate");
    Class cls = makeDelegateClass("LateDelegate", DelegateShape::ownMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    EXPECT_EQ(class_getMethodImplementation(cls, openUrlSelector()), hookImplementation());
    EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(),
              &OriginalOpenUrl::implementation);
}

TEST_F(OpenUrlHookTest, HookIsNeverSavedAsTheOriginal) {
    // Outside code clears the saved selector, so that a second initialization runs whole.
    Class cls = makeDelegateClass("RehookedDelegate", DelegateShape::ownMethod);
    Class subclass = makeDelegateClass("RehookedChild", DelegateShape::noMethod, cls);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    for (Class again : {cls, subclass}) {
        GoogleSignInManager::setOriginalOpenUrlSelector(nullptr);
        GoogleSignInManager::initializeInternal(class_getName(again));
        EXPECT_EQ(GoogleSignInManager::originalOpenUrlImplementation(),
                  &OriginalOpenUrl::implementation);
    }
    Strong<NSObject> delegate = installDelegate(subclass);
    EXPECT_TRUE(open("https://example.com/"));
    EXPECT_EQ(OriginalOpenUrl::calls().size(), 1u);
}

TEST_F(OpenUrlHookTest, SavedImplementationWithoutSelectorGetsTheOpenUrlSelector) {
    Class cls = makeDelegateClass("HalfSetDelegate", DelegateShape::noMethod);
    GoogleSignInManager::initializeInternal(class_getName(cls));
    GoogleSignInManager::setOriginalOpenUrlSelector(nullptr);
    GoogleSignInManager::setOriginalOpenUrlImplementation(&OriginalOpenUrl::implementation);
    OriginalOpenUrl::setAnswer(false);

    Strong<NSObject> delegate = installDelegate(cls);
    EXPECT_FALSE(open("https://example.com/"));
    ASSERT_EQ(OriginalOpenUrl::calls().size(), 1u);
    EXPECT_EQ(OriginalOpenUrl::calls().front().selector, openUrlSelector());
}

}  // namespace
}  // namespace latchkin
