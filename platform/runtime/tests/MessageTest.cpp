#include <gtest/gtest.h>

#include "TestClasses.h"
#include "runtime/Strong.h"

namespace {

const SEL kValue = sel_registerName("value");

int baseValue(id, SEL) { return 10; }

Class childClass();

int childValue(id self, SEL sel) { return msgSendSuper<int>(childClass(), self, sel) + 1; }

Class baseClass() {
    static const Class cls =
        ClassBuilder("MessageBase", NSObjectClass()).instanceMethod("value", &baseValue).build();
    return cls;
}

Class childClass() {
    static const Class cls =
        ClassBuilder("MessageChild", baseClass()).instanceMethod("value", &childValue).build();
    return cls;
}

TEST(MessageSend, SuperSendReachesTheSuperclassImplementation) {
    EXPECT_EQ(msgSend<int>(newObject(childClass()).get(), kValue), 11);
}

TEST(MessageSend, NullReceiverAnswersZero) { EXPECT_EQ(msgSend<int>(nullptr, kValue), 0); }

TEST(MessageSend, RootMethodsAnswer) {
    auto object = newObject(baseClass());
    EXPECT_TRUE(msgSend<bool>(object.get(), sel_registerName("respondsToSelector:"), kValue));
    EXPECT_FALSE(msgSend<bool>(object.get(), sel_registerName("respondsToSelector:"),
                               sel_registerName("nope")));
    EXPECT_EQ(msgSend<id>(object.get(), sel_registerName("init")), object.get());
}

TEST(MessageSendDeathTest, MissingMethodTerminatesNamingSelectorAndClass) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto object = newObject(baseClass());
    EXPECT_DEATH(msgSend<void>(object.get(), sel_registerName("missingMethod:")),
                 "-\\[MessageBase missingMethod:\\]: unrecognized selector sent to instance");
    EXPECT_DEATH(msgSend<void>(baseClass(), sel_registerName("missingClassMethod")),
                 "\\+\\[MessageBase missingClassMethod\\]: unrecognized selector sent to class");
}

}  // namespace
