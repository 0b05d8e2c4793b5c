#include "DuplicateAsCString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/UTF8.h"

namespace latchkin {

char* duplicateAsCString(std::string_view text) {
    try {
        // The game reads UTF-8; an error's text can carry ill-formed bytes from a redirect.
        const std::string utf8 = replacingInvalidUTF8(text);
        if (char* copy = ::strdup(utf8.c_str())) return copy;  // stops at the first NUL
    } catch (const std::bad_alloc&) {
    }
    std::abort();
}

}  // namespace latchkin
