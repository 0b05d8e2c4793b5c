#include "runtime/NSObject.h"

#include <cstdio>
#include <vector>

#include "RuntimeState.h"
#include "runtime/TypeEncoding.h"

namespace {

id rootInit(id self, SEL) { return self; }

bool rootRespondsToSelector(id self, SEL, SEL sel) {
    return class_respondsToSelector(object_getClass(self), sel);
}

bool rootInstancesRespondToSelector(id self, SEL, SEL sel) {
    return class_respondsToSelector(static_cast<Class>(self), sel);
}

template <auto Function, class Signature>
void addRootMethod(Class cls, const char* name) {
    auto& slot = cls->data->methods[sel_registerName(name)];
    slot.reset(new objc_method{sel_registerName(name), reinterpret_cast<IMP>(Function),
                               std::string(encodeType<Signature>().view())});
}

runtime::internal::Registry* makeRegistry() {
    auto* reg = new runtime::internal::Registry();
    Class meta = runtime::internal::newClass("NSObject", "NSObject", nullptr, true);
    Class root = runtime::internal::newClass("NSObject", "NSObject", nullptr, false);
    root->data->metaclass = meta;
    root->data->registered = true;
    root->data->allocator = []() { return new NSObject(); };
    runtime::internal::ObjectAccess::setClass(root, meta);
    meta->data->superclass = root;  // class objects answer the root's instance methods too
    addRootMethod<&rootInit, id(id, SEL)>(root, "init");
    addRootMethod<&rootRespondsToSelector, bool(id, SEL, SEL)>(root, "respondsToSelector:");
    addRootMethod<&rootInstancesRespondToSelector, bool(id, SEL, SEL)>(
        meta, "instancesRespondToSelector:");
    reg->rootClass = root;
    reg->classes.emplace("NSObject", root);
    return reg;
}

// Objects autoreleased on this thread, oldest first; a pool is a mark in this list.
thread_local std::vector<id> autoreleased;

}  // namespace

runtime::internal::Registry& runtime::internal::registry() {
    static Registry* reg = makeRegistry();
    return *reg;
}

std::string NSObject::description() const {
    char text[256];
    std::snprintf(text, sizeof text, "<%s: %p>", class_getName(isa_),
                  static_cast<const void*>(this));
    return text;
}

std::string objc_class::description() const { return data->name; }

id objc_retain(id object) {
    if (object != nullptr)
        runtime::internal::ObjectAccess::retainCount(object).fetch_add(1,
                                                                       std::memory_order_relaxed);
    return object;
}

void objc_release(id object) {
    if (object == nullptr || class_isMetaClass(object->isa())) return;  // classes are never freed
    if (runtime::internal::ObjectAccess::retainCount(object).fetch_sub(
            1, std::memory_order_acq_rel) == 1)
        delete object;
}

id objc_autorelease(id object) {
    if (object != nullptr) autoreleased.push_back(object);
    return object;
}

void* objc_autoreleasePoolPush() { return reinterpret_cast<void*>(autoreleased.size() + 1); }

void objc_autoreleasePoolPop(void* pool) {
    const std::size_t mark = reinterpret_cast<std::size_t>(pool) - 1;
    // Releasing may autorelease further objects into this pool; drain until it is empty.
    while (autoreleased.size() > mark) {
        id object = autoreleased.back();
        autoreleased.pop_back();
        objc_release(object);
    }
}
