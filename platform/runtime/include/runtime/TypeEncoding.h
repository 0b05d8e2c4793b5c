// Type encodings of method signatures, derived from the C++ signature at compile time, with
// the platform's frame offsets: encodeType<bool(id, SEL, id, id, id)>() is
// "B40@0:8@16@24@32". Each argument takes its size rounded up to four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "runtime/Block.h"
#include "runtime/Runtime.h"

namespace runtime::internal {

struct TypeCode {
    const char* code;
    std::size_t size;
};

template <class T>
struct IsBlock : std::false_type {};
template <class S>
struct IsBlock<Block<S>> : std::true_type {};

template <class T>
constexpr TypeCode typeCode() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_void_v<U>)
        return {"v", 0};
    else if constexpr (std::is_same_v<U, bool>)
        return {"B", 1};
    else if constexpr (std::is_same_v<U, SEL>)
        return {":", 8};
    else if constexpr (std::is_same_v<U, Class>)
        return {"#", 8};
    else if constexpr (IsBlock<U>::value)
        return {"@?", 8};
    else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>)
        return {"c", 1};
    else if constexpr (std::is_same_v<U, unsigned char>)
        return {"C", 1};
    else if constexpr (std::is_same_v<U, short>)
        return {"s", 2};
    else if constexpr (std::is_same_v<U, unsigned short>)
        return {"S", 2};
    else if constexpr (std::is_same_v<U, int>)
        return {"i", 4};
    else if constexpr (std::is_same_v<U, unsigned>)
        return {"I", 4};
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 8)
        return {"q", 8};
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 8)
        return {"Q", 8};
    else if constexpr (std::is_same_v<U, float>)
        return {"f", 4};
    else if constexpr (std::is_same_v<U, double>)
        return {"d", 8};
    else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return {"*", 8};
    else if constexpr (std::is_pointer_v<U> &&
                       std::is_base_of_v<NSObject, std::remove_cv_t<std::remove_pointer_t<U>>>)
        return {"@", 8};
    else if constexpr (std::is_pointer_v<U> && std::is_function_v<std::remove_pointer_t<U>>)
        return {"^?", 8};
    else if constexpr (std::is_pointer_v<U>)
        return {"^v", 8};
    else
        static_assert(sizeof(U) == 0,
                      "this type has no runtime encoding; pass an object or a scalar");
}

}  // namespace runtime::internal

struct TypeEncoding {
    char text[128]{};
    std::size_t length = 0;

    constexpr std::string_view view() const { return {text, length}; }
    constexpr const char* c_str() const { return text; }

    constexpr void append(const char* part) {
        while (*part) text[length++] = *part++;
    }
    constexpr void appendNumber(std::size_t number) {
        char digits[20]{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count != 0) text[length++] = digits[--count];
    }
};

template <class Signature>
struct EncodeType;

template <class R, class... Args>
struct EncodeType<R(Args...)> {
    static constexpr TypeEncoding value = [] {
        using runtime::internal::typeCode;
        constexpr runtime::internal::TypeCode codes[] = {typeCode<Args>()..., {"", 0}};
        std::size_t frame = 0;
        for (std::size_t i = 0; i < sizeof...(Args); ++i) frame += (codes[i].size + 3) / 4 * 4;
        TypeEncoding encoding;
        encoding.append(typeCode<R>().code);
        encoding.appendNumber(frame);
        std::size_t offset = 0;
        for (std::size_t i = 0; i < sizeof...(Args); ++i) {
            encoding.append(codes[i].code);
            encoding.appendNumber(offset);
            offset += (codes[i].size + 3) / 4 * 4;
        }
        return encoding;
    }();
};

template <class Signature>
constexpr const TypeEncoding& encodeType() {
    return EncodeType<Signature>::value;
}
