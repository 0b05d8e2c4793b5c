// Strong<T>: an owning reference to a runtime object, retained while held.
#pragma once

#include <utility>

#include "runtime/NSObject.h"

template <class T>
class Strong {
  public:
    Strong() = default;
    Strong(std::nullptr_t) {}
    Strong(const Strong& other) : object_(other.object_) { retainObject(); }
    Strong(Strong&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Strong(const Strong<U>& other) : object_(other.get()) {
        retainObject();
    }
    ~Strong() { releaseObject(); }

    Strong& operator=(Strong other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over a reference the caller owns (a new object, for instance).
    static Strong adopt(T* object) {
        Strong strong;
        strong.object_ = object;
        return strong;
    }
    // Adds a reference of its own.
    static Strong retain(T* object) {
        Strong strong;
        strong.object_ = object;
        strong.retainObject();
        return strong;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Gives up the reference without releasing it.
    T* release() { return std::exchange(object_, nullptr); }

  private:
    void retainObject() {
        if (object_) objc_retain(object_);
    }
    void releaseObject() {
        if (object_) objc_release(object_);
    }

    T* object_ = nullptr;
};

// A new, initialized instance of the class ("alloc" then "init"), owned by the result.
template <class T = NSObject>
Strong<T> newObject(Class cls);

template <class T, class U>
bool operator==(const Strong<T>& a, const Strong<U>& b) {
    return a.get() == b.get();
}

#include "runtime/MessageSend.h"

template <class T>
Strong<T> newObject(Class cls) {
    id object = class_createInstance(cls);
    static const SEL init = sel_registerName("init");
    id initialized = msgSend<id>(object, init);
    return Strong<T>::adopt(objc_cast<T>(initialized));
}
