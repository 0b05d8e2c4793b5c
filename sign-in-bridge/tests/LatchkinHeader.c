/* The chief header as a C caller sees it. */
#include "Latchkin/Latchkin.h"

_Static_assert(sizeof(bool) == 1, "googleSignIn_setLoggingEnabled takes a one-byte boolean");
_Static_assert(_Generic(&googleSignIn_initialize, void (*)(const char*) : 1, default : 0),
               "googleSignIn_initialize: void (const char*)");
_Static_assert(_Generic(&googleSignIn_signIn,
                        void (*)(void (*)(char*), void (*)(int64_t, char*)) : 1, default : 0),
               "googleSignIn_signIn: void (void (*)(char*), void (*)(int64_t, char*))");
_Static_assert(_Generic(&googleSignIn_signOut, void (*)(void) : 1, default : 0),
               "googleSignIn_signOut: void (void)");
_Static_assert(_Generic(&googleSignIn_setLoggingEnabled, void (*)(bool) : 1, default : 0),
               "googleSignIn_setLoggingEnabled: void (bool)");
