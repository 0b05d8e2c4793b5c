// UTF-8 checks and repair for text that arrives as raw bytes (C strings from the game,
// JSON from outside). Repair follows the Unicode rule for U+FFFD substitution: each maximal
// subpart of an ill-formed sequence becomes one U+FFFD, so a lone continuation byte, a
// truncated sequence, an overlong form, a surrogate, a code point above U+10FFFF and the
// bytes C0, C1 and F5 to FF are each replaced, and well-formed text passes unchanged.
//
// All functions are pure and may run on any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes up to the first NUL as UTF-8 text, ill-formed sequences replaced by U+FFFD. A
// null pointer gives the empty text.
std::string stringFromCString(const char* text);

// The bytes as UTF-8 text, ill-formed sequences replaced by U+FFFD.
std::string replacingInvalidUTF8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (NUL bytes included, which are well-formed).
bool isValidUTF8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that begins at bytes[at] (1 to 4), or 0 when
// an ill-formed one begins there. `at` must lie inside the bytes.
std::size_t wellFormedLengthAt(std::string_view bytes, std::size_t at);
