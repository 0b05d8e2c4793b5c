/* FLAGVAULT_EXPORT marks what the framework exports; every other symbol stays hidden. */
#pragma once

#define FLAGVAULT_EXPORT __attribute__((visibility("default")))
