#include "Flagvault/DebugConfigItemType.h"

#include <fmt/format.h>

#include <array>

namespace {

// In case order, which is also the order of the search in fromRawValue.
constexpr std::array<std::string_view, 4> kRawValues = {"String", "Bool", "Int", "Float"};

}  // namespace

std::optional<DebugConfigItemType> DebugConfigItemType::fromRawValue(std::string_view rawValue) {
    for (std::size_t position = 0; position < kRawValues.size(); ++position)
        if (kRawValues[position] == rawValue)
            return DebugConfigItemType(static_cast<Case>(position));
    return std::nullopt;
}

std::string_view DebugConfigItemType::rawValue() const { return kRawValues[case_]; }

void CodingTraits<DebugConfigItemType>::encode(Encoder& encoder, DebugConfigItemType type) {
    encoder.singleValueContainer().encodeString(type.rawValue());
}

DebugConfigItemType CodingTraits<DebugConfigItemType>::decode(Decoder& decoder) {
    std::string text = decoder.singleValueContainer().decodeString();
    std::optional<DebugConfigItemType> type = DebugConfigItemType::fromRawValue(text);
    if (!type)
        throw DecodingError(
            DecodingError::Kind::dataCorrupted, decoder.codingPath(),
            fmt::format("Cannot initialize DebugConfigItemType from invalid String value {}",
                        text));
    return *type;
}
