// The coding model of the platform's JSON coder (foundation/JSONEncoder.h, JSONDecoder.h).
//
// A record type takes part by giving
//
//   void encode(Encoder& encoder) const;   // writes its members
//   explicit Record(Decoder& decoder);     // reads them; throws DecodingError
//
// and reaches its members through containers: keyed (a JSON object; members by key,
// case-sensitive exact match, written in the order the record writes them), unkeyed (a JSON
// array, read whole) and single-value (one value, as for an enumeration with text raw
// values). Texts, booleans, integers, lists (std::vector) and shared records
// (std::shared_ptr) are built in; any other type takes part by specialising CodingTraits.
//
// Reading is strict: a missing member is keyNotFound, a null where a value is required is
// valueNotFound, a value of another kind is typeMismatch (a text is read only from a JSON
// string), and members that nobody asks for are ignored. Writing text that is not valid
// UTF-8 is an EncodingError.
//
// Encoders, decoders and containers live only during the encode or decode call that hands
// them out; they are used on the caller's thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/CodingError.h"

class Encoder;
class Decoder;

// How T is written to an Encoder and read from a Decoder. The primary template serves
// record types; specialise it for others.
template <class T>
struct CodingTraits {
    static void encode(Encoder& encoder, const T& value) requires requires {
        value.encode(encoder);
    }
    { value.encode(encoder); }
    static T decode(Decoder& decoder) requires std::constructible_from<T, Decoder&> {
        return T(decoder);
    }
};

template <class T>
concept Encodable = requires(Encoder& encoder, const T& value) {
    CodingTraits<T>::encode(encoder, value);
};
template <class T>
concept Decodable = requires(Decoder& decoder) {
    { CodingTraits<T>::decode(decoder) } -> std::same_as<T>;
};

namespace foundation::internal {

// One step of a coding path, kept on the stack of the call that codes the value.
struct CodingPathLink {
    const CodingPathLink* parent;
    std::string_view key;
    std::size_t index;
    bool isIndex;
};

std::vector<std::string> codingPath(const CodingPathLink* last);

}  // namespace foundation::internal

class KeyedEncodingContainer;
class UnkeyedEncodingContainer;
class SingleValueEncodingContainer;

class Encoder {
  public:
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::vector<std::string> codingPath() const { return foundation::internal::codingPath(path_); }

    // Each makes this value a JSON object, array or single value; asking again for the same
    // kind gives the same value, asking for another kind is an EncodingError.
    KeyedEncodingContainer container();
    UnkeyedEncodingContainer unkeyedContainer();
    SingleValueEncodingContainer singleValueContainer();

  private:
    friend class KeyedEncodingContainer;
    friend class UnkeyedEncodingContainer;
    friend class SingleValueEncodingContainer;
    friend class JSONEncoder;

    Encoder(nlohmann::ordered_json& node, const foundation::internal::CodingPathLink* path)
        : node_(&node), path_(path) {}

    template <Encodable T>
    void encodeValue(const T& value) {
        CodingTraits<T>::encode(*this, value);
        requireValue();
    }
    // Throws EncodingError when nothing was written.
    void requireValue() const;

    nlohmann::ordered_json* node_;
    const foundation::internal::CodingPathLink* path_;
};

class KeyedEncodingContainer {
  public:
    // Writes the member; a key written twice keeps its first place and its last value.
    template <Encodable T>
    void encode(std::string_view key, const T& value) {
        foundation::internal::CodingPathLink link{encoder_->path_, key, 0, false};
        Encoder member(slot(key), &link);
        member.encodeValue(value);
    }
    void encode(std::string_view key, std::string_view text);

  private:
    friend class Encoder;
    explicit KeyedEncodingContainer(Encoder& encoder) : encoder_(&encoder) {}
    nlohmann::ordered_json& slot(std::string_view key);

    Encoder* encoder_;
};

class UnkeyedEncodingContainer {
  public:
    template <Encodable T>
    void encode(const T& value) {
        foundation::internal::CodingPathLink link{encoder_->path_, {}, count(), true};
        Encoder element(append(), &link);
        element.encodeValue(value);
    }
    void encode(std::string_view text);
    std::size_t count() const;

  private:
    friend class Encoder;
    explicit UnkeyedEncodingContainer(Encoder& encoder) : encoder_(&encoder) {}
    nlohmann::ordered_json& append();

    Encoder* encoder_;
};

class SingleValueEncodingContainer {
  public:
    void encodeNil();
    void encodeString(std::string_view text);  // EncodingError when not valid UTF-8
    void encodeBool(bool flag);
    void encodeInteger(std::int64_t number);
    void encodeUnsigned(std::uint64_t number);
    template <Encodable T>
    void encode(const T& value) {
        CodingTraits<T>::encode(*encoder_, value);
    }

  private:
    friend class Encoder;
    explicit SingleValueEncodingContainer(Encoder& encoder) : encoder_(&encoder) {}

    Encoder* encoder_;
};

class KeyedDecodingContainer;
class UnkeyedDecodingContainer;
class SingleValueDecodingContainer;

class Decoder {
  public:
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    std::vector<std::string> codingPath() const { return foundation::internal::codingPath(path_); }

    // The value as a JSON object, array or single value: valueNotFound for null,
    // typeMismatch for an object or array of the other kind.
    KeyedDecodingContainer container();
    UnkeyedDecodingContainer unkeyedContainer();
    SingleValueDecodingContainer singleValueContainer();

  private:
    friend class KeyedDecodingContainer;
    friend class UnkeyedDecodingContainer;
    friend class SingleValueDecodingContainer;
    friend class JSONDecoder;

    Decoder(const nlohmann::json& node, const foundation::internal::CodingPathLink* path)
        : node_(&node), path_(path) {}

    const nlohmann::json* node_;
    const foundation::internal::CodingPathLink* path_;
};

class KeyedDecodingContainer {
  public:
    bool contains(std::string_view key) const;
    // The member's value; keyNotFound when the object has no member of exactly that name.
    template <Decodable T>
    T decode(std::string_view key) const {
        foundation::internal::CodingPathLink link{decoder_->path_, key, 0, false};
        Decoder member(find(key), &link);
        return CodingTraits<T>::decode(member);
    }
    std::vector<std::string> codingPath() const { return decoder_->codingPath(); }

  private:
    friend class Decoder;
    explicit KeyedDecodingContainer(Decoder& decoder) : decoder_(&decoder) {}
    const nlohmann::json& find(std::string_view key) const;

    Decoder* decoder_;
};

class UnkeyedDecodingContainer {
  public:
    std::size_t count() const;
    bool isAtEnd() const { return currentIndex_ == count(); }
    // The next element; valueNotFound at the end. The index moves on only on success.
    template <Decodable T>
    T decode() {
        foundation::internal::CodingPathLink link{decoder_->path_, {}, currentIndex_, true};
        Decoder element(next(), &link);
        T value = CodingTraits<T>::decode(element);
        ++currentIndex_;
        return value;
    }
    std::vector<std::string> codingPath() const { return decoder_->codingPath(); }

  private:
    friend class Decoder;
    explicit UnkeyedDecodingContainer(Decoder& decoder) : decoder_(&decoder) {}
    const nlohmann::json& next() const;

    Decoder* decoder_;
    std::size_t currentIndex_ = 0;
};

class SingleValueDecodingContainer {
  public:
    // Each: valueNotFound for null, typeMismatch for another kind of value.
    std::string decodeString() const;
    bool decodeBool() const;
    std::int64_t decodeInteger() const;    // dataCorrupted when out of range
    std::uint64_t decodeUnsigned() const;  // dataCorrupted when negative or out of range
    template <Decodable T>
    T decode() const {
        return CodingTraits<T>::decode(*decoder_);
    }
    std::vector<std::string> codingPath() const { return decoder_->codingPath(); }

  private:
    friend class Decoder;
    explicit SingleValueDecodingContainer(Decoder& decoder) : decoder_(&decoder) {}

    Decoder* decoder_;
};

// Built-in kinds.

template <>
struct CodingTraits<std::string> {
    static void encode(Encoder& encoder, const std::string& text) {
        encoder.singleValueContainer().encodeString(text);
    }
    static std::string decode(Decoder& decoder) {
        return decoder.singleValueContainer().decodeString();
    }
};

// Written only; nothing reads into a view.
template <>
struct CodingTraits<std::string_view> {
    static void encode(Encoder& encoder, std::string_view text) {
        encoder.singleValueContainer().encodeString(text);
    }
};

inline void KeyedEncodingContainer::encode(std::string_view key, std::string_view text) {
    encode<std::string_view>(key, text);
}
inline void UnkeyedEncodingContainer::encode(std::string_view text) {
    encode<std::string_view>(text);
}

template <>
struct CodingTraits<bool> {
    static void encode(Encoder& encoder, bool flag) {
        encoder.singleValueContainer().encodeBool(flag);
    }
    static bool decode(Decoder& decoder) { return decoder.singleValueContainer().decodeBool(); }
};

namespace foundation::internal {
[[noreturn]] void throwNumberOutOfRange(const Decoder& decoder, std::string_view number);
}  // namespace foundation::internal

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct CodingTraits<T> {
    static void encode(Encoder& encoder, T number) {
        if constexpr (std::is_signed_v<T>)
            encoder.singleValueContainer().encodeInteger(number);
        else
            encoder.singleValueContainer().encodeUnsigned(number);
    }
    static T decode(Decoder& decoder) {
        auto container = decoder.singleValueContainer();
        if constexpr (std::is_signed_v<T>) {
            std::int64_t number = container.decodeInteger();
            if (!std::in_range<T>(number))
                foundation::internal::throwNumberOutOfRange(decoder, std::to_string(number));
            return static_cast<T>(number);
        } else {
            std::uint64_t number = container.decodeUnsigned();
            if (!std::in_range<T>(number))
                foundation::internal::throwNumberOutOfRange(decoder, std::to_string(number));
            return static_cast<T>(number);
        }
    }
};

// A JSON array; reading fails whole at the first element that fails.
template <class T>
struct CodingTraits<std::vector<T>> {
    static void encode(Encoder& encoder, const std::vector<T>& values) requires Encodable<T> {
        auto container = encoder.unkeyedContainer();
        for (const T& value : values) container.encode(value);
    }
    static std::vector<T> decode(Decoder& decoder) requires Decodable<T> {
        auto container = decoder.unkeyedContainer();
        std::vector<T> values;
        values.reserve(container.count());
        while (!container.isAtEnd()) values.push_back(container.template decode<T>());
        return values;
    }
};

// A shared record, written as the record (null when empty) and read as a new one.
template <class T>
struct CodingTraits<std::shared_ptr<T>> {
    using Record = std::remove_const_t<T>;

    static void encode(Encoder& encoder,
                       const std::shared_ptr<T>& record) requires Encodable<Record> {
        if (record == nullptr)
            encoder.singleValueContainer().encodeNil();
        else
            CodingTraits<Record>::encode(encoder, *record);
    }
    static std::shared_ptr<T> decode(
        Decoder& decoder) requires std::constructible_from<Record, Decoder&> {
        return std::make_shared<Record>(decoder);
    }
};
