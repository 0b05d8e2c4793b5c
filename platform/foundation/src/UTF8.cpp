#include "foundation/UTF8.h"

#include <cstddef>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Sequence {
    std::size_t length;  // of the well-formed sequence, or of the maximal ill-formed subpart
    bool wellFormed;
};

Sequence sequenceAt(std::string_view bytes, std::size_t at);

}  // namespace

std::string stringFromCString(const char* text) {
    return text == nullptr ? std::string() : replacingInvalidUTF8(text);
}

std::string replacingInvalidUTF8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t start = at;
        Sequence sequence{};
        while (at < bytes.size() && (sequence = sequenceAt(bytes, at)).wellFormed)
            at += sequence.length;
        text.append(bytes.substr(start, at - start));
        if (at < bytes.size()) {
            text.append(kReplacement);
            at += sequence.length;
        }
    }
    return text;
}

bool isValidUTF8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        Sequence sequence = sequenceAt(bytes, at);
        if (!sequence.wellFormed) return false;
        at += sequence.length;
    }
    return true;
}

std::size_t wellFormedLengthAt(std::string_view bytes, std::size_t at) {
    Sequence sequence = sequenceAt(bytes, at);
    return sequence.wellFormed ? sequence.length : 0;
}

namespace {

// Table 3-7 of the Unicode Standard: the lead byte fixes the length and the range of the
// second byte; every later byte is 80..BF.
Sequence sequenceAt(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return {1, true};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return {1, false};  // continuation byte, C0, C1 or F5..FF
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return {i, false};
        unsigned char next = byte(at + i);
        if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return {i, false};
    }
    return {length, true};
}

}  // namespace
