#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "RuntimeState.h"

using runtime::internal::ClassData;
using runtime::internal::registry;

namespace {

struct SelectorTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<objc_selector>> selectors;
};

SelectorTable& selectorTable() {
    static auto* table = new SelectorTable();
    return *table;
}

// The method named `sel` in the chain from `cls` up; the caller holds the lock.
Method findMethod(Class cls, SEL sel) {
    for (; cls != nullptr; cls = cls->data->superclass) {
        auto found = cls->data->methods.find(sel);
        if (found != cls->data->methods.end()) return found->second.get();
    }
    return nullptr;
}

// Adds or replaces a method of the class itself; the caller holds the lock.
void putMethod(Class cls, SEL sel, IMP imp, std::string_view types) {
    auto& slot = cls->data->methods[sel];
    if (slot) {
        slot->imp.store(imp, std::memory_order_release);
        slot->types = types;
    } else {
        slot.reset(new objc_method{sel, imp, std::string(types)});
    }
}

void attachPending(Class cls,
                   const std::vector<runtime::internal::PendingCategoryMethod>& methods) {
    for (const auto& method : methods) {
        Class target = method.isClassMethod ? cls->data->metaclass : cls;
        putMethod(target, sel_registerName(method.name), method.imp, method.types);
    }
}

}  // namespace

Class runtime::internal::newClass(std::string name, std::string typeName, Class superclass,
                                  bool isMeta) {
    auto* cls = new objc_class();
    cls->data = new ClassData();
    cls->data->name = std::move(name);
    cls->data->typeName = std::move(typeName);
    cls->data->superclass = superclass;
    cls->data->isMeta = isMeta;
    return cls;
}

SEL sel_registerName(std::string_view name) {
    SelectorTable& table = selectorTable();
    std::lock_guard lock(table.mutex);
    auto& slot = table.selectors[std::string(name)];
    if (!slot) slot.reset(new objc_selector{std::string(name)});
    return slot.get();
}

const char* sel_getName(SEL sel) { return sel == nullptr ? "<null selector>" : sel->name.c_str(); }

std::string NSStringFromSelector(SEL sel) { return sel == nullptr ? std::string() : sel->name; }

Class objc_allocateClassPair(Class superclass, std::string_view name, std::string_view module) {
    std::string runtimeName =
        module.empty() ? std::string(name) : std::string(module) + "." + std::string(name);
    auto& reg = registry();
    std::unique_lock lock(reg.mutex);
    if (runtimeName.empty() || reg.classes.contains(runtimeName)) return nullptr;
    Class metaSuper = superclass != nullptr ? superclass->data->metaclass : reg.rootClass;
    Class meta = runtime::internal::newClass(runtimeName, std::string(name), metaSuper, true);
    Class cls = runtime::internal::newClass(runtimeName, std::string(name), superclass, false);
    cls->data->metaclass = meta;
    runtime::internal::ObjectAccess::setClass(cls, meta);
    return cls;
}

void objc_registerClassPair(Class cls) {
    auto& reg = registry();
    std::unique_lock lock(reg.mutex);
    if (cls->data->registered) return;
    cls->data->registered = true;
    reg.classes.emplace(cls->data->name, cls);
    auto pending = reg.pendingCategories.find(cls->data->name);
    if (pending != reg.pendingCategories.end()) {
        attachPending(cls, pending->second);
        reg.pendingCategories.erase(pending);
    }
}

Class objc_getClass(std::string_view runtimeName) {
    auto& reg = registry();
    std::shared_lock lock(reg.mutex);
    auto found = reg.classes.find(std::string(runtimeName));
    return found == reg.classes.end() ? nullptr : found->second;
}

Class NSClassFromString(std::string_view runtimeName) { return objc_getClass(runtimeName); }

Class NSObjectClass() { return registry().rootClass; }

const char* class_getName(Class cls) { return cls == nullptr ? "nil" : cls->data->name.c_str(); }

const char* class_getTypeName(Class cls) {
    return cls == nullptr ? "nil" : cls->data->typeName.c_str();
}

Class class_getSuperclass(Class cls) { return cls == nullptr ? nullptr : cls->data->superclass; }

Class object_getClass(id object) { return object == nullptr ? nullptr : object->isa(); }

bool class_isMetaClass(Class cls) { return cls != nullptr && cls->data->isMeta; }

Class objc_getMetaClass(Class cls) { return cls == nullptr ? nullptr : cls->data->metaclass; }

void class_setInstanceAllocator(Class cls, InstanceAllocator allocator) {
    std::unique_lock lock(registry().mutex);
    cls->data->allocator = allocator;
}

Method class_getInstanceMethod(Class cls, SEL sel) {
    std::shared_lock lock(registry().mutex);
    return findMethod(cls, sel);
}

IMP class_getMethodImplementation(Class cls, SEL sel) {
    std::shared_lock lock(registry().mutex);
    Method method = findMethod(cls, sel);
    return method == nullptr ? nullptr : method->imp.load(std::memory_order_acquire);
}

bool class_respondsToSelector(Class cls, SEL sel) {
    return class_getInstanceMethod(cls, sel) != nullptr;
}

IMP method_getImplementation(Method method) { return method->imp.load(std::memory_order_acquire); }

IMP method_setImplementation(Method method, IMP imp) {
    std::unique_lock lock(registry().mutex);
    return method->imp.exchange(imp, std::memory_order_acq_rel);
}

const char* method_getTypeEncoding(Method method) { return method->types.c_str(); }

bool class_addMethod(Class cls, SEL sel, IMP imp, std::string_view types) {
    std::unique_lock lock(registry().mutex);
    if (cls->data->sealed || cls->data->methods.contains(sel)) return false;
    putMethod(cls, sel, imp, types);
    return true;
}

void class_sealMethods(Class cls) {
    std::unique_lock lock(registry().mutex);
    cls->data->sealed = true;
}

bool class_addClassProperty(Class cls, std::string_view name,
                            const PropertyAttributes& attributes) {
    std::string text = "T" + std::string(attributes.type);
    if (attributes.nonatomic) text += ",N";
    if (!attributes.getter.empty()) text += ",G" + std::string(attributes.getter);
    if (!attributes.setter.empty()) text += ",S" + std::string(attributes.setter);
    std::unique_lock lock(registry().mutex);
    auto& properties = cls->data->metaclass->data->properties;
    for (const auto& property : properties)
        if (property->name == name) return false;
    properties.emplace_back(new objc_property{std::string(name), std::move(text)});
    return true;
}

objc_property_t class_getClassProperty(Class cls, std::string_view name) {
    std::shared_lock lock(registry().mutex);
    for (Class meta = objc_getMetaClass(cls); meta != nullptr; meta = meta->data->superclass)
        for (const auto& property : meta->data->properties)
            if (property->name == name) return property.get();
    return nullptr;
}

const char* property_getAttributes(objc_property_t property) {
    return property->attributes.c_str();
}

void class_addProtocol(Class cls, std::string_view protocol) {
    std::unique_lock lock(registry().mutex);
    cls->data->protocols.emplace_back(protocol);
}

bool class_conformsToProtocol(Class cls, std::string_view protocol) {
    std::shared_lock lock(registry().mutex);
    for (; cls != nullptr; cls = cls->data->superclass)
        for (const auto& name : cls->data->protocols)
            if (name == protocol) return true;
    return false;
}

void objc_attachCategory(std::string_view className, std::string_view /*categoryName*/,
                         std::span<const CategoryMethod> methods) {
    std::vector<runtime::internal::PendingCategoryMethod> copies;
    for (const auto& method : methods)
        copies.push_back({method.name, method.imp, method.types, method.isClassMethod});
    auto& reg = registry();
    std::unique_lock lock(reg.mutex);
    auto found = reg.classes.find(std::string(className));
    if (found != reg.classes.end()) {
        attachPending(found->second, copies);
    } else {
        auto& pending = reg.pendingCategories[std::string(className)];
        pending.insert(pending.end(), copies.begin(), copies.end());
    }
}

id class_createInstance(Class cls) {
    InstanceAllocator allocator = nullptr;
    {
        std::shared_lock lock(registry().mutex);
        for (Class c = cls; c != nullptr && allocator == nullptr; c = c->data->superclass)
            allocator = c->data->allocator;
    }
    NSObject* object = allocator();
    runtime::internal::ObjectAccess::setClass(object, cls);
    return object;
}

void objc_unrecognizedSelector(id receiver, SEL sel) {
    Class cls = object_getClass(receiver);
    bool isClass = class_isMetaClass(cls);
    std::fprintf(
        stderr,
        "*** Terminating app due to uncaught exception 'NSInvalidArgumentException', reason: "
        "'%c[%s %s]: unrecognized selector sent to %s %p'\n",
        isClass ? '+' : '-', class_getName(cls), sel_getName(sel), isClass ? "class" : "instance",
        static_cast<void*>(receiver));
    std::fflush(stderr);
    std::abort();
}
