// Typed message sends. The implementation is looked up on the receiver's class at call
// time, so a replaced or added method takes effect at once. A selector that no class in the
// chain answers ends the process with the platform's message.
//
// A message to a null receiver does nothing and answers R{}, as on the platform.
// R and Args must be the implementation's own signature after the receiver and selector.
#pragma once

#include "runtime/Runtime.h"

template <class R = void, class... Args>
R msgSend(id receiver, SEL sel, Args... args) {
    if (receiver == nullptr) return R();
    IMP imp = class_getMethodImplementation(object_getClass(receiver), sel);
    if (imp == nullptr) objc_unrecognizedSelector(receiver, sel);
    return reinterpret_cast<R (*)(id, SEL, Args...)>(imp)(receiver, sel, args...);
}

// Sends to the implementation that the superclass of `cls` gives: the call a method of
// `cls` makes to pass a message on to super. For a class method, `cls` is the metaclass.
template <class R = void, class... Args>
R msgSendSuper(Class cls, id receiver, SEL sel, Args... args) {
    IMP imp = class_getMethodImplementation(class_getSuperclass(cls), sel);
    if (imp == nullptr) objc_unrecognizedSelector(receiver, sel);
    return reinterpret_cast<R (*)(id, SEL, Args...)>(imp)(receiver, sel, args...);
}
