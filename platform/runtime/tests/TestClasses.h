// Small helpers for declaring throwaway classes in runtime tests.
#pragma once

#include <atomic>
#include <string>

#include "runtime/ClassBuilder.h"

// A run-time name no other test uses.
inline std::string uniqueClassName(const std::string& stem) {
    static std::atomic<int> counter{0};
    return stem + std::to_string(counter++);
}

inline Class makeClass(const std::string& stem, Class superclass = NSObjectClass()) {
    return ClassBuilder(uniqueClassName(stem), superclass).build();
}

template <int N>
int answer(id, SEL) {
    return N;
}
