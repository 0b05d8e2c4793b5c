/*
 * Flagvault: typed debug configuration items kept in the device keychain, exchanged with the
 * game as JSON text. The game binds these functions by name; they compile as C.
 *
 * Call them on the app's main thread. None of them throws, logs or reports a failure other
 * than flagvault_query's answer "{}". Every text argument is NUL-terminated UTF-8, read only
 * during the call (bytes that are not UTF-8 are read as U+FFFD); a null argument is treated
 * as a request that does not read.
 *
 * Requests and answers:
 *   query request  {"keys":["a","b"]}
 *   query answer   {"items":[{"key":"a","type":"Bool","value":"true"}]}
 *   set request    {"items":[{"key":"a","type":"Bool","value":"true"}]}
 *   remove request {"keys":["a","b"]}
 * Item types are "String", "Bool", "Int" and "Float"; a value is always a JSON string.
 */
#ifndef FLAGVAULT_FLAGVAULT_H
#define FLAGVAULT_FLAGVAULT_H

#include <stdbool.h>

#include "Flagvault/FlagvaultExport.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the debugging companion's "tweakport://" URL can be opened. Tested on the first
 * call in the process (this one or the store's own), then the same answer for the process's
 * life. Gates nothing. */
FLAGVAULT_EXPORT bool flagvault_isAvailable(void);

/* Deletes every item of the store, whichever app of the access group wrote it. */
FLAGVAULT_EXPORT void flagvault_clear(void);

/* Looks up the keys of a query request. Answers the items found, in the order of the keys
 * (a key named twice answers twice, an absent or unreadable one not at all), or "{}" when
 * the request does not read. The answer is a new malloc'd string that the caller frees;
 * never null. */
FLAGVAULT_EXPORT char* flagvault_query(const char* request);

/* Stores the items of a set request in order; a later item of a key replaces an earlier
 * one, and an item whose type is none of the four is skipped. A request that does not read
 * stores nothing. */
FLAGVAULT_EXPORT void flagvault_set(const char* request);

/* Deletes the keys of a remove request. A request that does not read deletes nothing. */
FLAGVAULT_EXPORT void flagvault_remove(const char* request);

#ifdef __cplusplus
}
#endif

#endif
