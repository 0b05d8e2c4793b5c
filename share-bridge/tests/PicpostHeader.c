/* The chief header as a C caller sees it. */
#include "Picpost/Picpost.h"

_Static_assert(sizeof(bool) == 1, "the functions answer one-byte booleans");
/* _Generic picks 1 only when the function's address has exactly this pointer type; otherwise it
   picks 0, which stops the build. */
_Static_assert(_Generic(&picpostHelper_checkShareImageSupported, bool (*)(void) : 1, default : 0),
               "picpostHelper_checkShareImageSupported: bool (void)");
_Static_assert(_Generic(&picpostHelper_shareImage, bool (*)(const uint8_t*, int32_t) : 1,
                        default : 0),
               "picpostHelper_shareImage: bool (const uint8_t*, int32_t)");
