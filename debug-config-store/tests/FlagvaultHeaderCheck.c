/* The chief header compiles as C and declares the signatures that the tests bind. */
#include "Flagvault/Flagvault.h"

#define FLAGVAULT_HAS_TYPE(function, type) \
    _Static_assert(__builtin_types_compatible_p(__typeof__(&function), type), #function)

FLAGVAULT_HAS_TYPE(flagvault_isAvailable, bool (*)(void));
FLAGVAULT_HAS_TYPE(flagvault_clear, void (*)(void));
FLAGVAULT_HAS_TYPE(flagvault_query, char* (*)(const char*));
FLAGVAULT_HAS_TYPE(flagvault_set, void (*)(const char*));
FLAGVAULT_HAS_TYPE(flagvault_remove, void (*)(const char*));
_Static_assert(sizeof(bool) == 1, "the truth value is one byte");
