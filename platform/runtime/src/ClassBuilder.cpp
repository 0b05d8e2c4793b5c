#include "runtime/ClassBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "objc runtime: %s\n", message.c_str());
    std::abort();
}

}  // namespace

ClassBuilder::ClassBuilder(std::string_view name, Class superclass, std::string_view module)
    : cls_(objc_allocateClassPair(superclass, name, module)) {
    if (cls_ == nullptr) fail("class '" + std::string(name) + "' is declared twice");
}

ClassBuilder& ClassBuilder::addMethod(Class target, std::string_view selector, IMP imp,
                                      std::string_view types) {
    if (!class_addMethod(target, sel_registerName(selector), imp, types))
        fail("method '" + std::string(selector) + "' of '" + class_getName(cls_) +
             "' is declared twice");
    return *this;
}

ClassBuilder& ClassBuilder::classProperty(std::string_view name,
                                          const PropertyAttributes& attributes) {
    if (!class_addClassProperty(cls_, name, attributes))
        fail("property '" + std::string(name) + "' of '" + class_getName(cls_) +
             "' is declared twice");
    return *this;
}

ClassBuilder& ClassBuilder::protocol(std::string_view name) {
    class_addProtocol(cls_, name);
    return *this;
}

Class ClassBuilder::build() {
    objc_registerClassPair(cls_);
    return cls_;
}
