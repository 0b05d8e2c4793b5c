#include "foundation/NSUserDefaults.h"

#include "DictionaryFile.h"
#include "foundation/DeviceLayout.h"
#include "foundation/NSBundle.h"
#include "runtime/ClassBuilder.h"

namespace {

using foundation::internal::readDictionaryFile;
using foundation::internal::updateDictionaryFile;

constexpr plist::Format kFormat = plist::Format::binary;

std::string standardDomain() {
    if (const std::string* identifier = NSBundle::mainBundle()->bundleIdentifier())
        return *identifier;
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("a.out") : executable.filename().string();
}

}  // namespace

Class NSUserDefaults::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSUserDefaults", NSObjectClass()).instances<NSUserDefaults>().build();
    return cls;
}

Strong<NSUserDefaults> NSUserDefaults::forDomain(std::string_view domain) {
    if (!device::isValidDomain(domain)) return nullptr;
    auto defaults = Strong<NSUserDefaults>::adopt(
        objc_cast<NSUserDefaults>(class_createInstance(runtimeClass())));
    defaults->domain_ = domain;
    return defaults;
}

Strong<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    return forDomain(standardDomain());
}

Strong<NSUserDefaults> NSUserDefaults::initWithSuiteName(
    std::optional<std::string_view> suiteName) {
    if (!suiteName) return standardUserDefaults();
    const std::string* identifier = NSBundle::mainBundle()->bundleIdentifier();
    if (*suiteName == NSGlobalDomain || (identifier != nullptr && *suiteName == *identifier))
        return nullptr;
    return forDomain(*suiteName);
}

std::filesystem::path NSUserDefaults::path() const { return device::preferencesFile(domain_); }

PropertyValue::Dictionary NSUserDefaults::dictionaryRepresentation() const {
    std::filesystem::path file;
    try {
        file = path();
    } catch (const std::filesystem::filesystem_error&) {
        return {};  // no device directory, so nothing stored
    }
    return readDictionaryFile(file);
}

std::optional<PropertyValue> NSUserDefaults::objectForKey(const std::string& key) const {
    PropertyValue::Dictionary entries = dictionaryRepresentation();
    auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return std::move(found->second);
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    std::optional<PropertyValue> value = objectForKey(key);
    if (!value || value->string() == nullptr) return std::nullopt;
    return *value->string();
}

std::optional<PropertyValue::Dictionary> NSUserDefaults::dictionaryForKey(
    const std::string& key) const {
    std::optional<PropertyValue> value = objectForKey(key);
    if (!value || value->dictionary() == nullptr) return std::nullopt;
    return *value->dictionary();
}

void NSUserDefaults::setObject(const PropertyValue& value, const std::string& key) {
    if (value.isNull()) return removeObjectForKey(key);
    updateDictionaryFile(path(), kFormat, [&](PropertyValue::Dictionary& entries) {
        entries.insert_or_assign(key, value);
        return true;
    });
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    updateDictionaryFile(path(), kFormat, [&](PropertyValue::Dictionary& entries) {
        return entries.erase(key) != 0;
    });
}

void NSUserDefaults::setPersistentDomain(const PropertyValue::Dictionary& entries) {
    updateDictionaryFile(path(), kFormat, [&](PropertyValue::Dictionary& stored) {
        stored = entries;
        return true;
    });
}

bool NSUserDefaults::removePersistentDomain() {
    return foundation::internal::removeDictionaryFile(path());
}
