// For the tests of Latchkin: the game's callbacks, and app delegate classes whose own
// open-URL method records its calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/Runtime.h"

namespace latchkin::testing {

// The app's sign-in redirect scheme in the tests' main bundle.
inline constexpr const char* kRedirectScheme = "com.example.reelwick";

// One call of the game's callbacks. `block` is the string handed over, kept until
// GameCallbacks frees it.
struct GameCall {
    bool success = false;
    std::int64_t code = -1;  // onError's code
    const char* block = nullptr;
    std::thread::id thread;

    std::string text() const { return block; }
};

// The game's two callbacks, recording every call from any thread.
class GameCallbacks {
  public:
    static void onSuccess(char* json);
    static void onError(std::int64_t code, char* message);

    static std::vector<GameCall> calls();
    // The calls, once there are at least `count`; none when a generous bound passes first.
    static std::optional<std::vector<GameCall>> waitForCalls(std::size_t count);
    // Frees one call's block; the others stay readable.
    static void freeBlock(std::size_t index);
    // Frees every block not yet freed and forgets the calls.
    static void clear();
};

// A call that reached an app delegate's own open-URL method.
struct OpenUrlCall {
    id receiver;
    SEL selector;
    id application;
    id url;
    id options;
};

// The app delegates' own "application:openURL:options:": records the call (main thread
// only) and answers what setAnswer last gave (true at first).
class OriginalOpenUrl {
  public:
    static bool implementation(id self, SEL selector, id application, id url, id options);
    static void setAnswer(bool answer);
    static const std::vector<OpenUrlCall>& calls();
    static void reset();
};

enum class DelegateShape {
    ownMethod,        // the class has OriginalOpenUrl as its own method
    noMethod,         // neither the class nor its instances answer the selector
    respondsWithout,  // no method, but "instancesRespondToSelector:" answers true for it
};

// A new runtime class under a name that no other call gives (from `stem`), registered.
Class makeDelegateClass(std::string_view stem, DelegateShape shape,
                        Class superclass = NSObjectClass(), std::string_view module = {});

}  // namespace latchkin::testing
