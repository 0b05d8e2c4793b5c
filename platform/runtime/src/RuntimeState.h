// The runtime's process-wide tables. Every field below the lock is guarded by it; a
// method's implementation is atomic so that a send can read it while it is replaced.
#pragma once

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/NSObject.h"

struct objc_selector {
    std::string name;
};

struct objc_method {
    SEL name;
    std::atomic<IMP> imp;
    std::string types;
};

struct objc_property {
    std::string name;
    std::string attributes;
};

namespace runtime::internal {

struct ClassData {
    std::string name;      // run-time name, "Module.Name" for a class in a module
    std::string typeName;  // the name without its module
    Class superclass = nullptr;
    Class metaclass = nullptr;  // for a metaclass: null
    bool isMeta = false;
    bool registered = false;
    bool sealed = false;
    InstanceAllocator allocator = nullptr;
    std::unordered_map<SEL, std::unique_ptr<objc_method>> methods;
    std::vector<std::unique_ptr<objc_property>> properties;
    std::vector<std::string> protocols;
};

struct PendingCategoryMethod {
    std::string name;
    IMP imp;
    std::string types;
    bool isClassMethod;
};

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::string, Class> classes;
    std::unordered_map<std::string, std::vector<PendingCategoryMethod>> pendingCategories;
    Class rootClass = nullptr;
};

// The runtime's access to an object's header.
struct ObjectAccess {
    static void setClass(NSObject* object, Class cls) { object->isa_ = cls; }
    static std::atomic<long>& retainCount(NSObject* object) { return object->retainCount_; }
};

// A new, unregistered class object (or metaclass) with empty tables.
Class newClass(std::string name, std::string typeName, Class superclass, bool isMeta);

// Never destroyed: classes outlive every static destructor that might still send messages.
Registry& registry();

}  // namespace runtime::internal
