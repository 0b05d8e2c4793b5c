// DebugConfigItemType: the four types of a debug configuration item. Every stored or sent
// form of a type is its raw value text ("String", "Bool", "Int", "Float"), never its
// position. Immutable; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "Flagvault/FlagvaultExport.h"
#include "foundation/Coding.h"

class FLAGVAULT_EXPORT DebugConfigItemType {
  public:
    enum Case : std::uint8_t { String, Bool, Int, Float };

    constexpr DebugConfigItemType(Case value) : case_(value) {}

    // The case whose raw value equals the text exactly (letter case included, nothing
    // trimmed); none for any other text.
    static std::optional<DebugConfigItemType> fromRawValue(std::string_view rawValue);

    std::string_view rawValue() const;
    constexpr Case value() const { return case_; }

    constexpr bool operator==(const DebugConfigItemType&) const = default;

  private:
    Case case_;
};

// Hashes as its raw value text does.
template <>
struct std::hash<DebugConfigItemType> {
    std::size_t operator()(DebugConfigItemType type) const noexcept {
        return std::hash<std::string_view>()(type.rawValue());
    }
};

// One JSON string holding the raw value. Reading fails (DecodingError) for anything but a
// string that names a case: typeMismatch or valueNotFound for a value of another kind,
// dataCorrupted for a string that names none.
template <>
struct FLAGVAULT_EXPORT CodingTraits<DebugConfigItemType> {
    static void encode(Encoder& encoder, DebugConfigItemType type);
    static DebugConfigItemType decode(Decoder& decoder);
};
