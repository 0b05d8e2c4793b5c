#include <gtest/gtest.h>

#include "TestClasses.h"
#include "runtime/AutoreleasePool.h"
#include "runtime/Strong.h"

namespace {

int liveObjects = 0;

class Counted : public NSObject {
  public:
    Counted() { ++liveObjects; }
    ~Counted() override { --liveObjects; }
};

Class countedClass() {
    static const Class cls = ClassBuilder("Counted", NSObjectClass()).instances<Counted>().build();
    return cls;
}

TEST(Lifetime, ObjectIsFreedAtItsLastRelease) {
    id object = class_createInstance(countedClass());
    ASSERT_EQ(liveObjects, 1);
    objc_retain(object);
    objc_release(object);
    EXPECT_EQ(liveObjects, 1);
    objc_release(object);
    EXPECT_EQ(liveObjects, 0);
}

TEST(Lifetime, StrongReferencesShareOneObject) {
    {
        Strong<Counted> first = newObject<Counted>(countedClass());
        Strong<Counted> second = first;
        first = nullptr;
        EXPECT_EQ(liveObjects, 1);
        EXPECT_EQ(object_getClass(second.get()), countedClass());
    }
    EXPECT_EQ(liveObjects, 0);
}

TEST(Lifetime, AutoreleasedObjectsAreFreedAtThePoolsEnd) {
    {
        AutoreleasePool outer;
        objc_autorelease(class_createInstance(countedClass()));
        {
            AutoreleasePool inner;
            objc_autorelease(class_createInstance(countedClass()));
            ASSERT_EQ(liveObjects, 2);
        }
        EXPECT_EQ(liveObjects, 1);
    }
    EXPECT_EQ(liveObjects, 0);
}

TEST(Lifetime, SubclassWithoutAllocatorMakesItsSuperclassObjects) {
    Class sub = makeClass("CountedChild", countedClass());
    auto object = newObject(sub);
    EXPECT_EQ(liveObjects, 1);
    EXPECT_NE(dynamic_cast<Counted*>(object.get()), nullptr);
    EXPECT_EQ(object_getClass(object.get()), sub);
}

}  // namespace
