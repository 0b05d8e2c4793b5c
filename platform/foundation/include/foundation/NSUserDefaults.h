// NSUserDefaults: the user defaults of one domain, kept as a property-list file in the
// device directory (see foundation/DeviceLayout.h): the standard defaults of the running
// app, or the shared defaults of a suite such as an app group.
//
// Nothing is cached: every read reads the file, so a change written by another process (the
// `device` command, for instance) is seen at once. Writes are read-modify-write steps under
// a lock, written atomically, so concurrent writers lose nothing. Reads of a missing or
// unreadable file find nothing. Writes throw plist::Error (foundation/PropertyList.h) when
// the file cannot be written or the value cannot be held by a property list (a null inside
// a collection, for instance), leaving the file as it was, and
// std::filesystem::filesystem_error when there is no device directory. Any thread may use
// an object.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"

inline constexpr const char* NSGlobalDomain = "NSGlobalDomain";

class NSUserDefaults : public NSObject {
  public:
    static Class runtimeClass();

    // The defaults of the main bundle's identifier, or, in a program outside any bundle, of
    // the program's name; none when that cannot name a domain.
    static Strong<NSUserDefaults> standardUserDefaults();

    // The defaults of a suite. No name gives the standard defaults; the main bundle's own
    // identifier, NSGlobalDomain, or a name that cannot name a domain
    // (device::isValidDomain) gives none.
    static Strong<NSUserDefaults> initWithSuiteName(std::optional<std::string_view> suiteName);

    // The defaults of a domain, by its name; none when the name cannot name a domain. For
    // tools that edit any domain; apps use the two above.
    static Strong<NSUserDefaults> forDomain(std::string_view domain);

    const std::string& domain() const { return domain_; }
    // The domain's file, for the current device directory.
    std::filesystem::path path() const;

    std::optional<PropertyValue> objectForKey(const std::string& key) const;
    // The value when it is a text, else none.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // The value when it is a dictionary, else none.
    std::optional<PropertyValue::Dictionary> dictionaryForKey(const std::string& key) const;
    // Every key and value of the domain.
    PropertyValue::Dictionary dictionaryRepresentation() const;

    // Stores a value; a null removes the key, like setting nil.
    void setObject(const PropertyValue& value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    // Replaces the whole domain.
    void setPersistentDomain(const PropertyValue::Dictionary& entries);
    // Deletes the domain's file; false when there was none.
    bool removePersistentDomain();

  private:
    std::string domain_;
};
