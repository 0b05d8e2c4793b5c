#include "foundation/NSDictionary.h"

#include "runtime/ClassBuilder.h"

Class NSDictionary::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSDictionary", NSObjectClass()).instances<NSDictionary>().build();
    return cls;
}

Strong<NSDictionary> NSDictionary::make(PropertyValue::Dictionary entries) {
    auto dictionary =
        Strong<NSDictionary>::adopt(objc_cast<NSDictionary>(class_createInstance(runtimeClass())));
    dictionary->entries_ = std::move(entries);
    return dictionary;
}

const PropertyValue* NSDictionary::objectForKey(const std::string& key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}
