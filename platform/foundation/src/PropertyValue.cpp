#include "foundation/PropertyValue.h"

const PropertyValue* PropertyValue::find(const std::string& key) const {
    const Dictionary* entries = dictionary();
    if (entries == nullptr) return nullptr;
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}
