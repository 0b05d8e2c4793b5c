// ClassBuilder: declares a runtime class from C++, with methods whose type encodings are
// derived from their signatures. Typically run from a static initializer, so the class is
// registered when its image loads:
//
//   static const Class kWidget = ClassBuilder("Widget", NSObjectClass())
//       .instances<Widget>()
//       .instanceMethod("poke:", &poke)
//       .build();
//
// build() ends the process when the run-time name is taken: two images that declare one
// class are a programming error.
#pragma once

#include <string_view>

#include "runtime/NSObject.h"
#include "runtime/TypeEncoding.h"

class ClassBuilder {
  public:
    ClassBuilder(std::string_view name, Class superclass, std::string_view module = {});

    // Instances of the class (and of subclasses without an allocator) are C++ objects of T.
    template <class T>
    ClassBuilder& instances() {
        static_assert(std::is_base_of_v<NSObject, T>);
        class_setInstanceAllocator(cls_, []() -> NSObject* { return new T(); });
        return *this;
    }

    template <class R, class... Args>
    ClassBuilder& instanceMethod(std::string_view selector, R (*imp)(id, SEL, Args...)) {
        return addMethod(cls_, selector, reinterpret_cast<IMP>(imp),
                         encodeType<R(id, SEL, Args...)>().view());
    }
    template <class R, class... Args>
    ClassBuilder& classMethod(std::string_view selector, R (*imp)(id, SEL, Args...)) {
        return addMethod(objc_getMetaClass(cls_), selector, reinterpret_cast<IMP>(imp),
                         encodeType<R(id, SEL, Args...)>().view());
    }
    ClassBuilder& classProperty(std::string_view name, const PropertyAttributes& attributes);
    ClassBuilder& protocol(std::string_view name);

    Class build();

  private:
    ClassBuilder& addMethod(Class target, std::string_view selector, IMP imp,
                            std::string_view types);

    Class cls_;
};
