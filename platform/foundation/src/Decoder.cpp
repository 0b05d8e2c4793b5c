/*
 * Reads JSON text into a tree and hands out typed views of it. A Decoder points at one node; its
 * containers check the node's kind, find members or elements, and convert single values. Every
 * mismatch becomes a DecodingError, which carries the coding path of the decoder concerned, or an
 * empty path when the text itself does not parse.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "foundation/Coding.h"
#include "foundation/JSONDecoder.h"

// Reading needs no member order; the map-backed form finds each member in logarithmic time.
using nlohmann::json;

namespace {

// Throws valueNotFound for null and typeMismatch for a value of another kind.
void requireKind(const Decoder& decoder, const json& node, bool matches, std::string_view expected);

}  // namespace

// The tree lives only for this call, and decoders point into it, so read must not keep a decoder
// or container after it returns.
void JSONDecoder::decodeRoot(std::string_view text, const std::function<void(Decoder&)>& read) {
    // The false turns parser exceptions off: bad text, including empty text or extra text after
    // the value, gives a discarded value instead.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            "The given data was not valid JSON.");
    Decoder decoder(root, nullptr);
    read(decoder);
}

KeyedDecodingContainer Decoder::container() {
    requireKind(*this, *node_, node_->is_object(), "an object");
    return KeyedDecodingContainer(*this);
}

UnkeyedDecodingContainer Decoder::unkeyedContainer() {
    requireKind(*this, *node_, node_->is_array(), "an array");
    return UnkeyedDecodingContainer(*this);
}

// Checks no kind here, because any node may be read as a single value; the decode methods check
// when the caller picks a type.
SingleValueDecodingContainer Decoder::singleValueContainer() {
    return SingleValueDecodingContainer(*this);
}

// A member whose value is null is contained too.
bool KeyedDecodingContainer::contains(std::string_view key) const {
    return decoder_->node_->contains(key);
}

const json& KeyedDecodingContainer::find(std::string_view key) const {
    auto member = decoder_->node_->find(key);
    if (member == decoder_->node_->end())
        throw DecodingError(DecodingError::Kind::keyNotFound, decoder_->codingPath(),
                            fmt::format("No value associated with key \"{}\".", key));
    return *member;
}

std::size_t UnkeyedDecodingContainer::count() const { return decoder_->node_->size(); }

// Answers the element at currentIndex_ without moving the index.
const json& UnkeyedDecodingContainer::next() const {
    if (isAtEnd())
        throw DecodingError(DecodingError::Kind::valueNotFound, decoder_->codingPath(),
                            "The list is at its end.");
    return (*decoder_->node_)[currentIndex_];
}

std::string SingleValueDecodingContainer::decodeString() const {
    const json& node = *decoder_->node_;
    requireKind(*decoder_, node, node.is_string(), "a string");
    return node.get_ref<const std::string&>();
}

bool SingleValueDecodingContainer::decodeBool() const {
    const json& node = *decoder_->node_;
    requireKind(*decoder_, node, node.is_boolean(), "a boolean");
    return node.get<bool>();
}

// The parser stores integers without a minus sign as unsigned, so only those can be too large:
// 9223372036854775808 is one above INT64_MAX and throws dataCorrupted. A number with a fraction,
// such as 1.5, is no integer and throws typeMismatch.
std::int64_t SingleValueDecodingContainer::decodeInteger() const {
    const json& node = *decoder_->node_;
    requireKind(*decoder_, node, node.is_number_integer(), "an integer");
    if (node.is_number_unsigned() && node.get<std::uint64_t>() > INT64_MAX)
        foundation::internal::throwNumberOutOfRange(*decoder_, node.dump());
    return node.get<std::int64_t>();
}

std::uint64_t SingleValueDecodingContainer::decodeUnsigned() const {
    const json& node = *decoder_->node_;
    requireKind(*decoder_, node, node.is_number_integer(), "an integer");
    // A negative number is stored as signed, so -5 is an integer but is reported as out of range.
    if (!node.is_number_unsigned())
        foundation::internal::throwNumberOutOfRange(*decoder_, node.dump());
    return node.get<std::uint64_t>();
}

namespace foundation::internal {

void throwNumberOutOfRange(const Decoder& decoder, std::string_view number) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        fmt::format("The number {} does not fit the integer type.", number));
}

}  // namespace foundation::internal

namespace {

// The caller tests the kind and this only picks the error. The library names all numbers alike, so
// 1.5 read as an integer gives "Expected an integer but found number."
void requireKind(const Decoder& decoder, const json& node, bool matches,
                 std::string_view expected) {
    if (matches) return;
    if (node.is_null())
        throw DecodingError(DecodingError::Kind::valueNotFound, decoder.codingPath(),
                            fmt::format("Expected {} but found null.", expected));
    throw DecodingError(DecodingError::Kind::typeMismatch, decoder.codingPath(),
                        fmt::format("Expected {} but found {}.", expected, node.type_name()));
}

}  // namespace
