/*
 * Latchkin: signs the player in and out with the sign-in client and hands the player's ID
 * token to the game. The game binds these functions by name; they compile as C.
 *
 * Call them on the app's main thread; none of them switches threads. Text arguments are
 * NUL-terminated UTF-8, read only during the call (bytes that are not UTF-8 are read as
 * U+FFFD). No function reports a failure other than through a sign-in's onError, and
 * nothing is logged unless logging is enabled.
 */
#ifndef LATCHKIN_LATCHKIN_H
#define LATCHKIN_LATCHKIN_H

#include <stdbool.h>
#include <stdint.h>

/* Marks what the framework exports; every other symbol stays hidden. */
#define LATCHKIN_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* A sign-in succeeded: `json` is {"idTokenString":"<the ID token>"}. A new malloc'd string
 * that the receiver frees. */
typedef void (*LatchkinSuccessCallback)(char* json);

/* A sign-in failed. `code` is 1 for any error that the sign-in client reported (the
 * player's cancelling included) and 0 for a failure Latchkin found itself; `message` is a
 * new malloc'd string that the receiver frees. */
typedef void (*LatchkinErrorCallback)(int64_t code, char* message);

/* Hooks the app delegate class with this run-time name, so that every URL the app is asked
 * to open is offered to the sign-in client first; a URL it does not take goes on to the
 * class's own handler (or is answered true when the class has none). Call once per process;
 * once a class is found, later calls do nothing. An unknown name changes nothing. */
LATCHKIN_EXPORT void googleSignIn_initialize(const char* appDelegateClassName);

/* Starts an interactive sign-in from the root view controller of the application's first
 * window and returns at once. Exactly one of the callbacks is called, once: on the sign-in
 * client's thread after this returns, or, when there is no such controller, with code 0 on
 * the calling thread before this returns. A null callback is not called. */
LATCHKIN_EXPORT void googleSignIn_signIn(LatchkinSuccessCallback onSuccess,
                                         LatchkinErrorCallback onError);

/* Asks the sign-in client to sign the current user out. Calls back nothing. */
LATCHKIN_EXPORT void googleSignIn_signOut(void);

/* Switches Latchkin's console log lines on or off; off when the framework loads. */
LATCHKIN_EXPORT void googleSignIn_setLoggingEnabled(bool enabled);

#ifdef __cplusplus
}
#endif

#endif
