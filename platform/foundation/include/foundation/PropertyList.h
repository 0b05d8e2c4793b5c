// Property lists: PropertyValue in the XML and binary property-list forms, and property-list
// files, which are always replaced atomically (a temporary file in the same directory,
// flushed to disk, then renamed over the old one), so that a reader sees the old file or the
// new one, never a half-written one.
//
// Integers are signed 64-bit; dates keep milliseconds in the binary form (whole seconds in
// the last second before 2001) and whole seconds in the XML form; a property list holds no null.
// All functions may run on any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/PropertyValue.h"

namespace plist {

enum class Format { xml, binary };

// Bytes that are no property list, a value that a property list cannot hold (a null, a text
// or key holding a NUL, a date more than 68 years from 2001), or a file that cannot be read or
// written. what() names the file where there is one.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Either form, told apart by its first bytes. Throws Error.
PropertyValue decode(std::string_view bytes);
// Throws Error.
std::string encode(const PropertyValue& value, Format format);

// The file's value; none when there is no file. Throws Error when the file exists but cannot
// be read or holds no property list.
std::optional<PropertyValue> readFile(const std::filesystem::path& path);

// Writes the value atomically, creating missing parent directories. Throws Error; the old
// file, if any, is then left as it was.
void writeFile(const std::filesystem::path& path, const PropertyValue& value, Format format);

// A JSON text as a PropertyValue: objects become dictionaries, arrays arrays, integers
// integers (above the 64-bit signed range, reals), and null null. Throws Error for text
// that is no JSON.
PropertyValue decodeJson(std::string_view text);

// The value as compact JSON text: dictionaries become objects (keys in sorted order), null
// null; ill-formed UTF-8 in texts is replaced by U+FFFD. Throws Error for a value that JSON
// cannot hold (a date or data, anywhere in it).
std::string encodeJson(const PropertyValue& value);

}  // namespace plist
