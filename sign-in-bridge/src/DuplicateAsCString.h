// duplicateAsCString: the copy of a text that Latchkin hands to a game callback.
#pragma once

#include <string_view>

namespace latchkin {

// A new malloc'd block holding the text up to its first NUL, NUL-terminated, as UTF-8
// (ill-formed sequences replaced by U+FFFD); the receiver frees it. Ends the process at
// once, without a word, when the block cannot be allocated.
char* duplicateAsCString(std::string_view text);

}  // namespace latchkin
