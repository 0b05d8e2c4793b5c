// NSDictionary: an immutable dictionary object, for dictionaries that travel through the
// runtime as message arguments or results (open-URL options, for instance). The entries
// are its own copy; the object may be read from any thread.
#pragma once

#include <string>

#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"

class NSDictionary : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<NSDictionary> make(PropertyValue::Dictionary entries = {});

    const PropertyValue::Dictionary& entries() const { return entries_; }
    std::size_t count() const { return entries_.size(); }
    // The value under a key, or null.
    const PropertyValue* objectForKey(const std::string& key) const;

    std::string description() const override { return describe(PropertyValue(entries_)); }

  private:
    PropertyValue::Dictionary entries_;
};
