#include "DuplicateAsCString.h"

#include <cstdlib>
#include <cstring>

namespace latchkin {

char* duplicateAsCString(std::string_view text) {
    char* copy = ::strndup(text.data(), text.size());  // stops at the first NUL
    if (copy == nullptr) std::abort();
    return copy;
}

}  // namespace latchkin
