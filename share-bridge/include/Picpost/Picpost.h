/* Picpost: shares an image, given as encoded bytes, through the sharing client's share
 * dialog. The game binds these functions by name and calls them on the main thread only. */
#ifndef PICPOST_PICPOST_H
#define PICPOST_PICPOST_H

#include <stdbool.h>
#include <stdint.h>

#define PICPOST_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Whether image sharing is supported: always true. */
PICPOST_EXPORT bool picpostHelper_checkShareImageSupported(void);

/* Shares the image encoded in `length` bytes at `bytes` (PNG, JPEG, GIF or WebP) through
 * the share dialog, presented from the root view controller of the application's first
 * window. True when the dialog could be shown; false when it could not, or when the bytes
 * hold no image. A null `bytes`, or a `length` of 0 or less, holds no image and reads
 * nothing. The bytes stay the caller's: they are copied, so they may be freed as soon as
 * the call returns. */
PICPOST_EXPORT bool picpostHelper_shareImage(const uint8_t* bytes, int32_t length);

#ifdef __cplusplus
}
#endif

#endif
