// JSONDecoder: reads a Decodable value (foundation/Coding.h) from UTF-8 JSON text.
//
// Throws DecodingError: dataCorrupted for text that is no JSON (the empty text, and text
// holding bytes that are not UTF-8, included), and the kinds of Coding.h for JSON that does
// not fit the value. A decoder holds no state; one may serve any number of threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/Coding.h"

class JSONDecoder {
  public:
    template <Decodable T>
    T decode(std::string_view text) const {
        std::optional<T> value;
        decodeRoot(text,
                   [&](Decoder& decoder) { value.emplace(CodingTraits<T>::decode(decoder)); });
        return std::move(*value);
    }
    template <Decodable T>
    T decode(std::span<const std::uint8_t> bytes) const {
        return decode<T>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

  private:
    static void decodeRoot(std::string_view text, const std::function<void(Decoder&)>& read);
};
