// describe(value): the text that the console log's "%@" prints for a value.
//
// Overloads here cover texts, runtime objects, numbers and booleans. Another type takes
// part by declaring `std::string describe(const T&)` in its own namespace (found by
// argument-dependent lookup) or in the global namespace before its first use. A missing
// value (a null object or C string, an empty optional) prints as kNullDescription.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/Strong.h"

// The platform's text for a missing value.
inline constexpr std::string_view kNullDescription = "(null)";

inline std::string describe(std::string_view text) { return std::string(text); }
inline std::string describe(const std::string& text) { return text; }
inline std::string describe(const char* text) {
    return std::string(text != nullptr ? std::string_view(text) : kNullDescription);
}
inline std::string describe(std::nullptr_t) { return std::string(kNullDescription); }

// The object's description(), or kNullDescription for none.
std::string describe(id object);
template <class T>
std::string describe(const Strong<T>& object) {
    return describe(static_cast<id>(object.get()));
}

// "true" or "false". A template so that no pointer converts to it.
template <class T>
requires std::same_as<T, bool> std::string describe(T flag) { return flag ? "true" : "false"; }

// Integers in decimal, floating-point numbers in their shortest exact form.
std::string describeNumber(long long number);
std::string describeNumber(unsigned long long number);
std::string describeNumber(double number);
template <class T>
requires std::is_arithmetic_v<T> &&(!std::same_as<T, bool>)&&(!std::same_as<T, char>)std::string
    describe(T number) {
    if constexpr (std::is_floating_point_v<T>)
        return describeNumber(static_cast<double>(number));
    else if constexpr (std::is_signed_v<T>)
        return describeNumber(static_cast<long long>(number));
    else
        return describeNumber(static_cast<unsigned long long>(number));
}

template <class T>
std::string describe(const std::optional<T>& value);

template <class T>
concept Describable = requires(const T& value) {
    { describe(value) } -> std::convertible_to<std::string>;
};

template <class T>
std::string describe(const std::optional<T>& value) {
    return value.has_value() ? std::string(describe(*value)) : std::string(kNullDescription);
}
