// PropertyValue: a property-list value (text, integer, real, boolean, date, data, array,
// dictionary), plus null, which JSON can hold and property lists cannot. User defaults,
// information property lists, entitlements, notification payloads and keychain attribute
// dictionaries are all made of these.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

class PropertyValue {
  public:
    struct Null {
        bool operator==(const Null&) const = default;
    };
    using Date = std::chrono::system_clock::time_point;
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PropertyValue>;
    using Dictionary = std::map<std::string, PropertyValue>;
    using Storage =
        std::variant<Null, std::string, std::int64_t, double, bool, Date, Data, Array, Dictionary>;

    PropertyValue() = default;
    PropertyValue(Null) {}
    PropertyValue(std::string text) : storage_(std::move(text)) {}
    PropertyValue(const char* text) : storage_(std::string(text)) {}
    PropertyValue(std::int64_t number) : storage_(number) {}
    PropertyValue(int number) : storage_(std::int64_t{number}) {}
    PropertyValue(double number) : storage_(number) {}
    PropertyValue(bool flag) : storage_(flag) {}
    PropertyValue(Date date) : storage_(date) {}
    PropertyValue(Data data) : storage_(std::move(data)) {}
    PropertyValue(Array array) : storage_(std::move(array)) {}
    PropertyValue(Dictionary dictionary) : storage_(std::move(dictionary)) {}

    const Storage& storage() const { return storage_; }
    bool isNull() const { return std::holds_alternative<Null>(storage_); }

    // The value as T when it is of that kind, else null.
    template <class T>
    const T* as() const {
        return std::get_if<T>(&storage_);
    }
    const std::string* string() const { return as<std::string>(); }
    const Dictionary* dictionary() const { return as<Dictionary>(); }
    const Array* array() const { return as<Array>(); }

    // The value under a key when this is a dictionary that holds it, else null.
    const PropertyValue* find(const std::string& key) const;

    bool operator==(const PropertyValue&) const = default;

  private:
    Storage storage_;
};

// The platform's "%@" description: a text as itself at the top level; inside a collection, a
// text is quoted (with backslash escapes) unless it is non-empty and made only of letters,
// digits and "_$./:-". A dictionary is "{", one "key = value;" line per entry, "}"; an array
// "(", one "value," line per element (no comma after the last), ")"; each level is indented
// four spaces, and a nested collection begins with its level's indentation, as the platform
// prints it. Integers and reals in decimal, booleans as 1 and 0, data as
// "{length = N, bytes = 0x...}", dates as "2001-01-01 00:00:00 +0000", null as "<null>".
std::string describe(const PropertyValue& value);
