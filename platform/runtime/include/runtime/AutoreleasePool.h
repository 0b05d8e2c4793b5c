// AutoreleasePool: a scope whose end releases what was autoreleased within it on its thread.
#pragma once

#include "runtime/Runtime.h"

class AutoreleasePool {
  public:
    AutoreleasePool() : token_(objc_autoreleasePoolPush()) {}
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool() { objc_autoreleasePoolPop(token_); }

  private:
    void* token_;
};
