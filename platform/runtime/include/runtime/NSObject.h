// NSObject, the root of every runtime class, and the C++ base of every instance.
//
// A C++ class whose instances are runtime objects derives from NSObject and is default
// constructible; the runtime sets the instance's class when it creates the object.
// Reference counts are atomic; an object is deleted at its last release.
#pragma once

#include <atomic>
#include <string>

#include "runtime/Runtime.h"

namespace runtime::internal {
struct ObjectAccess;
}

class NSObject {
  public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject() = default;

    Class isa() const { return isa_; }

    // "<ClassName: 0x...>"; Foundation's "%@" prints an object with it.
    virtual std::string description() const;

  private:
    friend struct runtime::internal::ObjectAccess;

    Class isa_ = nullptr;
    std::atomic<long> retainCount_{1};
};

namespace runtime::internal {
struct ClassData;
}

// A class is itself an object (its class is its metaclass), so class methods are sent to it
// like any message. Classes live for the life of the process.
struct objc_class final : NSObject {
    runtime::internal::ClassData* data = nullptr;
    std::string description() const override;
};

// The object as an instance of T; the runtime's classes and C++ types are kept in step by
// the class builder, so this is a plain cast.
template <class T>
T* objc_cast(id object) {
    return static_cast<T*>(object);
}
