#include <gtest/gtest.h>

#include "TestClasses.h"
#include "runtime/Runtime.h"
#include "runtime/Strong.h"

namespace {

const SEL kValue = sel_registerName("value");

TEST(TypeEncoding, DerivedFromSignatureWithFrameOffsets) {
    static_assert(encodeType<bool(id, SEL, id, id, id)>().view() == "B40@0:8@16@24@32");
    static_assert(encodeType<void(id, SEL, id)>().view() == "v24@0:8@16");
    static_assert(encodeType<void(id, SEL)>().view() == "v16@0:8");
    static_assert(encodeType<void(id, SEL, Block<void(id)>)>().view() == "v24@0:8@?16");
    static_assert(encodeType<void(id, SEL, long long, bool)>().view() == "v28@0:8q16B24");
    static_assert(encodeType<void(id, SEL, Class, void (*)(const char*))>().view() ==
                  "v32@0:8#16^?24");
}

TEST(ClassLookup, ByRunTimeNameWithModule) {
    Class plain = makeClass("Plain");
    EXPECT_EQ(NSClassFromString(class_getName(plain)), plain);
    EXPECT_STREQ(class_getTypeName(plain), class_getName(plain));

    std::string bare = uniqueClassName("Hooked");
    Class inModule = ClassBuilder(bare, NSObjectClass(), "Game").build();
    EXPECT_EQ(NSClassFromString("Game." + bare), inModule);
    EXPECT_EQ(NSClassFromString(bare), nullptr);
    EXPECT_STREQ(class_getName(inModule), ("Game." + bare).c_str());
    EXPECT_STREQ(class_getTypeName(inModule), bare.c_str());

    EXPECT_EQ(NSClassFromString(""), nullptr);
    EXPECT_EQ(NSClassFromString("NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(NSClassFromString("NSObject"), NSObjectClass());
    EXPECT_EQ(objc_allocateClassPair(NSObjectClass(), "NSObject"), nullptr);
}

TEST(Methods, ReplacementIsSeenByInstancesSubclassesAndSiblings) {
    Class base = ClassBuilder(uniqueClassName("Base"), NSObjectClass())
                     .instanceMethod("value", &answer<1>)
                     .build();
    Class child = makeClass("Child", base);
    Class sibling = makeClass("Sibling", base);
    auto existing = newObject(base);
    auto childObject = newObject(child);
    auto siblingObject = newObject(sibling);
    ASSERT_EQ(msgSend<int>(childObject.get(), kValue), 1);

    Method method = class_getInstanceMethod(child, kValue);
    ASSERT_EQ(method, class_getInstanceMethod(base, kValue));  // inherited: the base's own method
    IMP previous = method_setImplementation(method, reinterpret_cast<IMP>(&answer<2>));

    EXPECT_EQ(previous, reinterpret_cast<IMP>(&answer<1>));
    EXPECT_EQ(msgSend<int>(existing.get(), kValue), 2);
    EXPECT_EQ(msgSend<int>(childObject.get(), kValue), 2);
    EXPECT_EQ(msgSend<int>(siblingObject.get(), kValue), 2);
    EXPECT_STREQ(method_getTypeEncoding(method), "i16@0:8");
}

TEST(Methods, AddingToAnInheritingClassOverridesForThatClassOnly) {
    Class base = ClassBuilder(uniqueClassName("Base"), NSObjectClass())
                     .instanceMethod("value", &answer<1>)
                     .build();
    Class child = makeClass("Child", base);
    Class sibling = makeClass("Sibling", base);

    EXPECT_TRUE(class_addMethod(child, kValue, reinterpret_cast<IMP>(&answer<3>), "i16@0:8"));

    EXPECT_EQ(msgSend<int>(newObject(child).get(), kValue), 3);
    EXPECT_EQ(msgSend<int>(newObject(sibling).get(), kValue), 1);
    EXPECT_EQ(msgSend<int>(newObject(base).get(), kValue), 1);
}

TEST(Methods, AdditionIsRefusedForAnOwnMethodAndOnASealedClass) {
    Class own = ClassBuilder(uniqueClassName("Own"), NSObjectClass())
                    .instanceMethod("value", &answer<1>)
                    .build();
    EXPECT_FALSE(class_addMethod(own, kValue, reinterpret_cast<IMP>(&answer<2>), "i16@0:8"));
    EXPECT_EQ(msgSend<int>(newObject(own).get(), kValue), 1);

    Class sealed = makeClass("Sealed");
    class_sealMethods(sealed);
    EXPECT_FALSE(class_addMethod(sealed, kValue, reinterpret_cast<IMP>(&answer<2>), "i16@0:8"));
    EXPECT_EQ(class_getInstanceMethod(sealed, kValue), nullptr);
}

bool alwaysResponds(id, SEL, SEL) { return true; }

TEST(Methods, InstancesRespondToSelectorCanBeOverridden) {
    const SEL query = sel_registerName("instancesRespondToSelector:");
    Class plain = makeClass("Plain");
    Class forwarding = ClassBuilder(uniqueClassName("Forwarding"), NSObjectClass())
                           .classMethod("instancesRespondToSelector:", &alwaysResponds)
                           .build();

    EXPECT_FALSE(msgSend<bool>(plain, query, kValue));
    EXPECT_TRUE(msgSend<bool>(plain, query, sel_registerName("init")));
    EXPECT_TRUE(msgSend<bool>(forwarding, query, kValue));
    EXPECT_EQ(class_getInstanceMethod(forwarding, kValue), nullptr);
}

TEST(Properties, ClassPropertiesCarryThePlatformAttributes) {
    Class cls = ClassBuilder(uniqueClassName("Flags"), NSObjectClass())
                    .classProperty("isLoggingEnabled", {.type = "B",
                                                        .getter = "isLoggingEnabled",
                                                        .setter = "setIsLoggingEnabled:"})
                    .build();
    objc_property_t property = class_getClassProperty(cls, "isLoggingEnabled");
    ASSERT_NE(property, nullptr);
    EXPECT_STREQ(property_getAttributes(property), "TB,N,GisLoggingEnabled,SsetIsLoggingEnabled:");
    EXPECT_EQ(class_getClassProperty(cls, "other"), nullptr);
}

TEST(Protocols, ConformanceIsInherited) {
    Class base = ClassBuilder(uniqueClassName("Delegate"), NSObjectClass())
                     .protocol("SharingDelegate")
                     .build();
    Class child = makeClass("Child", base);
    EXPECT_TRUE(class_conformsToProtocol(child, "SharingDelegate"));
    EXPECT_FALSE(class_conformsToProtocol(child, "OtherDelegate"));
}

// A category attached when this image loads, before its class exists, and one attached to a
// class that is already registered.
void poke(id, SEL) {}
const CategoryMethod kEarlyMethods[] = {
    {"poke", reinterpret_cast<IMP>(&poke), "v16@0:8"},
    {"make", reinterpret_cast<IMP>(&answer<7>), "i16@0:8", true}};
const bool kEarlyAttached = [] {
    objc_attachCategory("LateCategoryTarget", "Game", kEarlyMethods);
    return true;
}();

TEST(Categories, MethodsArePresentAfterLoad) {
    ASSERT_TRUE(kEarlyAttached);
    Class late = ClassBuilder("LateCategoryTarget", NSObjectClass()).build();
    EXPECT_TRUE(class_respondsToSelector(late, sel_registerName("poke")));
    EXPECT_EQ(msgSend<int>(late, sel_registerName("make")), 7);

    Class existing = ClassBuilder(uniqueClassName("Existing"), NSObjectClass())
                         .instanceMethod("value", &answer<1>)
                         .build();
    const CategoryMethod replacement[] = {{"value", reinterpret_cast<IMP>(&answer<9>), "i16@0:8"}};
    objc_attachCategory(class_getName(existing), "Game", replacement);
    EXPECT_EQ(msgSend<int>(newObject(existing).get(), kValue), 9);
}

}  // namespace
