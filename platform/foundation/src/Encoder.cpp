/*
 * Builds a JSON tree through typed containers and writes it out as text, with members in the order
 * they were added. A discarded node stands for a place nothing has been written to yet: slot and
 * append create such nodes, the containers and encode methods fill them, and requireValue rejects
 * one left as it was. Errors carry the coding path, gathered from links that lead from the value
 * up to the root.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "foundation/Coding.h"
#include "foundation/JSONEncoder.h"
#include "foundation/UTF8.h"

using nlohmann::ordered_json;

namespace {

// Makes the node a value of the kind, or finds it one already.
void becomeKind(const Encoder& encoder, ordered_json& node, ordered_json::value_t kind);
void requireUTF8(const Encoder& encoder, std::string_view text, std::string_view what);

}  // namespace

std::string JSONEncoder::encodeRoot(const std::function<void(Encoder&)>& write) {
    ordered_json root(ordered_json::value_t::discarded);
    Encoder encoder(root, nullptr);
    write(encoder);
    return root.dump();
}

void Encoder::requireValue() const {
    if (node_->is_discarded())
        throw EncodingError(EncodingError::Kind::invalidValue, codingPath(),
                            "The value did not encode anything.");
}

KeyedEncodingContainer Encoder::container() {
    becomeKind(*this, *node_, ordered_json::value_t::object);
    return KeyedEncodingContainer(*this);
}

UnkeyedEncodingContainer Encoder::unkeyedContainer() {
    becomeKind(*this, *node_, ordered_json::value_t::array);
    return UnkeyedEncodingContainer(*this);
}

// Refuses to replace a container already begun; an earlier single value may be overwritten.
SingleValueEncodingContainer Encoder::singleValueContainer() {
    if (node_->is_object() || node_->is_array())
        throw EncodingError(EncodingError::Kind::invalidValue, codingPath(),
                            "A single value was asked of a value that holds a container.");
    return SingleValueEncodingContainer(*this);
}

// A repeated key keeps its first position but loses its old value. ordered_json holds members in a
// vector, so adding another member can invalidate the reference.
ordered_json& KeyedEncodingContainer::slot(std::string_view key) {
    requireUTF8(*encoder_, key, "key");
    ordered_json& member = (*encoder_->node_)[std::string(key)];
    member = ordered_json(ordered_json::value_t::discarded);
    return member;
}

ordered_json& UnkeyedEncodingContainer::append() {
    // The reference lasts only until the next append, which may move the elements.
    return encoder_->node_->emplace_back(ordered_json::value_t::discarded);
}

std::size_t UnkeyedEncodingContainer::count() const { return encoder_->node_->size(); }

// JSON null is a written value, so it passes requireValue, unlike a discarded node.
void SingleValueEncodingContainer::encodeNil() { *encoder_->node_ = nullptr; }

void SingleValueEncodingContainer::encodeString(std::string_view text) {
    // The dump would throw the library's own exception for invalid UTF-8; checking here reports
    // the coding path instead.
    requireUTF8(*encoder_, text, "text");
    *encoder_->node_ = std::string(text);
}

void SingleValueEncodingContainer::encodeBool(bool flag) { *encoder_->node_ = flag; }

void SingleValueEncodingContainer::encodeInteger(std::int64_t number) { *encoder_->node_ = number; }

void SingleValueEncodingContainer::encodeUnsigned(std::uint64_t number) {
    *encoder_->node_ = number;
}

namespace foundation::internal {

// The links run from the innermost value outward, so the names are collected backwards and
// reversed: "name", "Index 2", "items" becomes "items", "Index 2", "name".
std::vector<std::string> codingPath(const CodingPathLink* last) {
    std::vector<std::string> path;
    for (const CodingPathLink* link = last; link != nullptr; link = link->parent)
        path.push_back(link->isIndex ? fmt::format("Index {}", link->index)
                                     : std::string(link->key));
    return {path.rbegin(), path.rend()};
}

}  // namespace foundation::internal

namespace {

// Asking twice for the same kind continues the same container; asking for an array where an object
// was begun throws.
void becomeKind(const Encoder& encoder, ordered_json& node, ordered_json::value_t kind) {
    if (node.is_discarded())
        node = ordered_json(kind);
    else if (node.type() != kind)
        throw EncodingError(
            EncodingError::Kind::invalidValue, encoder.codingPath(),
            fmt::format("A container was asked of a value that holds {}.", node.type_name()));
}

void requireUTF8(const Encoder& encoder, std::string_view text, std::string_view what) {
    if (!isValidUTF8(text))
        throw EncodingError(EncodingError::Kind::invalidValue, encoder.codingPath(),
                            fmt::format("The {} is not valid UTF-8.", what));
}

}  // namespace
