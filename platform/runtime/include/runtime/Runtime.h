// The object runtime: classes, selectors, methods, properties, protocols and categories,
// shaped like the platform's C API.
//
// Threading: every lookup may run on any thread; every change (registration, method
// addition or replacement, category attachment) takes the runtime's lock, and a change is
// seen by every later lookup at once.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class NSObject;
struct objc_class;
struct objc_selector;
struct objc_method;
struct objc_property;

using id = NSObject*;
using Class = objc_class*;
using SEL = const objc_selector*;
using IMP = void (*)();
using Method = objc_method*;
using objc_property_t = const objc_property*;

// Makes the C++ object behind an instance of a class; its isa is set by the runtime.
using InstanceAllocator = NSObject* (*)();

// Selectors are interned: one SEL per name for the life of the process.
SEL sel_registerName(std::string_view name);
const char* sel_getName(SEL sel);
std::string NSStringFromSelector(SEL sel);

// The root class NSObject, present before any other class.
Class NSObjectClass();

// Classes. A class declared in a module has the run-time name "Module.Name" and the type
// name "Name"; any other class has its run-time name as its type name.
// objc_allocateClassPair answers null when the run-time name is taken.
Class objc_allocateClassPair(Class superclass, std::string_view name, std::string_view module = {});
void objc_registerClassPair(Class cls);
Class objc_getClass(std::string_view runtimeName);
Class NSClassFromString(std::string_view runtimeName);  // none for an unknown or empty name
const char* class_getName(Class cls);
const char* class_getTypeName(Class cls);
Class class_getSuperclass(Class cls);
Class object_getClass(id object);
bool class_isMetaClass(Class cls);
Class objc_getMetaClass(Class cls);
void class_setInstanceAllocator(Class cls, InstanceAllocator allocator);

// Methods. class_getInstanceMethod answers the class's own method, else the nearest
// superclass's. class_getMethodImplementation answers null when no class in the chain has
// the method. method_setImplementation answers the previous implementation.
Method class_getInstanceMethod(Class cls, SEL sel);
IMP class_getMethodImplementation(Class cls, SEL sel);
bool class_respondsToSelector(Class cls, SEL sel);
IMP method_getImplementation(Method method);
IMP method_setImplementation(Method method, IMP imp);
const char* method_getTypeEncoding(Method method);
// Refuses (false) when the class itself has a method of that name or its methods are sealed.
bool class_addMethod(Class cls, SEL sel, IMP imp, std::string_view types);
// Seals the class's method list: every later class_addMethod on it is refused.
void class_sealMethods(Class cls);

// Class properties (kept on the metaclass). Attributes in the platform's form, such as
// "TB,N,GisLoggingEnabled,SsetIsLoggingEnabled:".
struct PropertyAttributes {
    std::string_view type;  // a type encoding, such as "B"
    bool nonatomic = true;
    std::string_view getter;
    std::string_view setter;
};
bool class_addClassProperty(Class cls, std::string_view name, const PropertyAttributes& attributes);
objc_property_t class_getClassProperty(Class cls, std::string_view name);
const char* property_getAttributes(objc_property_t property);

// Protocols by name; conformance is inherited.
void class_addProtocol(Class cls, std::string_view protocol);
bool class_conformsToProtocol(Class cls, std::string_view protocol);

// Categories: methods added to a class by name when an image loads (from a static
// initializer). A category naming a class that is not registered yet is attached when the
// class registers. A category method replaces a method of the same name on that class.
struct CategoryMethod {
    const char* name;
    IMP imp;
    const char* types;
    bool isClassMethod = false;
};
void objc_attachCategory(std::string_view className, std::string_view categoryName,
                         std::span<const CategoryMethod> methods);

// Instances: a new object of the class with a retain count of one, made by the nearest
// allocator in the class chain.
id class_createInstance(Class cls);

// Reference counting. An object is deleted at its last release.
id objc_retain(id object);
void objc_release(id object);
id objc_autorelease(id object);
void* objc_autoreleasePoolPush();
void objc_autoreleasePoolPop(void* pool);

// Ends the process with the platform's message for a selector that no class answers.
[[noreturn]] void objc_unrecognizedSelector(id receiver, SEL sel);
