#include "LatchkinTesting.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "runtime/ClassBuilder.h"
#include "runtime/MessageSend.h"

namespace latchkin::testing {
namespace {

struct Recorded {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<GameCall> calls;
};

Recorded& recorded() {
    static auto* state = new Recorded;  // callbacks may still arrive while the process exits
    return *state;
}

void record(bool success, std::int64_t code, char* block) {
    Recorded& state = recorded();
    std::lock_guard lock(state.mutex);
    state.calls.push_back({success, code, block, std::this_thread::get_id()});
    state.changed.notify_all();
}

struct OpenUrlState {
    bool answer = true;
    std::vector<OpenUrlCall> calls;
};

OpenUrlState& openUrlState() {
    static OpenUrlState state;
    return state;
}

bool respondsToOpenUrl(id self, SEL selector, SEL asked) {
    if (asked == sel_registerName("application:openURL:options:")) return true;
    return msgSendSuper<bool>(object_getClass(self), self, selector, asked);
}

}  // namespace

void GameCallbacks::onSuccess(char* json) { record(true, -1, json); }

void GameCallbacks::onError(std::int64_t code, char* message) { record(false, code, message); }

std::vector<GameCall> GameCallbacks::calls() {
    Recorded& state = recorded();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

std::optional<std::vector<GameCall>> GameCallbacks::waitForCalls(std::size_t count) {
    Recorded& state = recorded();
    std::unique_lock lock(state.mutex);
    if (!state.changed.wait_for(lock, std::chrono::seconds(30),
                                [&] { return state.calls.size() >= count; }))
        return std::nullopt;
    return state.calls;
}

void GameCallbacks::freeBlock(std::size_t index) {
    Recorded& state = recorded();
    std::lock_guard lock(state.mutex);
    std::free(const_cast<char*>(state.calls.at(index).block));
    state.calls.at(index).block = nullptr;
}

void GameCallbacks::clear() {
    Recorded& state = recorded();
    std::lock_guard lock(state.mutex);
    for (const GameCall& call : state.calls) std::free(const_cast<char*>(call.block));
    state.calls.clear();
}

bool OriginalOpenUrl::implementation(id self, SEL selector, id application, id url, id options) {
    openUrlState().calls.push_back({self, selector, application, url, options});
    return openUrlState().answer;
}

void OriginalOpenUrl::setAnswer(bool answer) { openUrlState().answer = answer; }

const std::vector<OpenUrlCall>& OriginalOpenUrl::calls() { return openUrlState().calls; }

void OriginalOpenUrl::reset() { openUrlState() = {}; }

Class makeDelegateClass(std::string_view stem, DelegateShape shape, Class superclass,
                        std::string_view module) {
    static std::atomic<int> made{0};
    ClassBuilder builder(fmt::format("{}{}", stem, ++made), superclass, module);
    if (shape == DelegateShape::ownMethod)
        builder.instanceMethod("application:openURL:options:", &OriginalOpenUrl::implementation);
    if (shape == DelegateShape::respondsWithout)
        builder.classMethod("instancesRespondToSelector:", &respondsToOpenUrl);
    return builder.build();
}

}  // namespace latchkin::testing
