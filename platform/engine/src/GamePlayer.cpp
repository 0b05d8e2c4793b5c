#include "GamePlayer.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "foundation/NSURL.h"
#include "uikit/UIApplication.h"

namespace engine {
namespace {

// The C shapes of the plug-ins' exported functions.
enum class Shape { none, text, flag, answersFlag, textAnswersText, bytesAnswerFlag, signIn };

struct Export {
    const char* name;
    const char* framework;
    Shape shape;
};

constexpr Export kExports[] = {
    {"googleSignIn_initialize", "Latchkin", Shape::text},
    {"googleSignIn_signIn", "Latchkin", Shape::signIn},
    {"googleSignIn_signOut", "Latchkin", Shape::none},
    {"googleSignIn_setLoggingEnabled", "Latchkin", Shape::flag},
    {"picpostHelper_checkShareImageSupported", "Picpost", Shape::answersFlag},
    {"picpostHelper_shareImage", "Picpost", Shape::bytesAnswerFlag},
    {"flagvault_isAvailable", "Flagvault", Shape::answersFlag},
    {"flagvault_clear", "Flagvault", Shape::none},
    {"flagvault_query", "Flagvault", Shape::textAnswersText},
    {"flagvault_set", "Flagvault", Shape::text},
    {"flagvault_remove", "Flagvault", Shape::text},
};

constexpr auto kCallbackWait = std::chrono::seconds(30);

const Export* findExport(const std::string& name) {
    auto found = std::find_if(std::begin(kExports), std::end(kExports),
                              [&](const Export& e) { return name == e.name; });
    return found == std::end(kExports) ? nullptr : found;
}

template <class T>
bool holds(const std::vector<Argument>& arguments) {
    return arguments.size() == 1 && std::holds_alternative<T>(arguments[0]);
}

void checkArguments(const Step& step, Shape shape) {
    bool fits = false;
    switch (shape) {
        case Shape::none:
        case Shape::answersFlag:
        case Shape::signIn:
            fits = step.arguments.empty();
            break;
        case Shape::text:
        case Shape::textAnswersText:
            fits = holds<std::string>(step.arguments);
            break;
        case Shape::flag:
            fits = holds<bool>(step.arguments);
            break;
        case Shape::bytesAnswerFlag:
            fits = holds<Bytes>(step.arguments);
            break;
    }
    if (!fits) throw ScriptError(step.line, fmt::format("wrong arguments for {}", step.name));
}

std::mutex printMutex;

void print(const std::string& line) {
    std::lock_guard lock(printMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string show(const Argument& argument) {
    if (const auto* text = std::get_if<std::string>(&argument)) return nlohmann::json(*text).dump();
    if (const auto* flag = std::get_if<bool>(&argument)) return *flag ? "true" : "false";
    if (const auto* number = std::get_if<std::int64_t>(&argument)) return std::to_string(*number);
    return fmt::format("<{} bytes>", std::get<Bytes>(argument).bytes.size());
}

// Sign-in callbacks come on the sign-in client's thread; wait-callback waits for them here.
struct Callbacks {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    int waited = 0;
};

Callbacks& callbacks() {
    static Callbacks shared;
    return shared;
}

void noteCallback(const std::string& line) {
    print(line);
    std::lock_guard lock(callbacks().mutex);
    ++callbacks().count;
    callbacks().arrived.notify_all();
}

void onSuccess(char* json) {
    noteCallback(fmt::format("callback onSuccess {}", json));
    std::free(json);
}

void onError(std::int64_t code, char* message) {
    noteCallback(
        fmt::format("callback onError {} {}", code, nlohmann::json(std::string(message)).dump()));
    std::free(message);
}

void waitForCallback(int line) {
    Callbacks& state = callbacks();
    std::unique_lock lock(state.mutex);
    if (!state.arrived.wait_for(lock, kCallbackWait, [&] { return state.count > state.waited; }))
        throw std::runtime_error(fmt::format("line {}: no callback came", line));
    ++state.waited;
}

}  // namespace

GamePlayer::GamePlayer(std::filesystem::path frameworksDirectory)
    : frameworks_(std::move(frameworksDirectory)) {}

// The plug-ins stay loaded: their callbacks may still run on other threads.
GamePlayer::~GamePlayer() = default;

void GamePlayer::play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind != Step::Kind::call) continue;
        const Export* known = findExport(step.name);
        if (known == nullptr)
            throw ScriptError(step.line, fmt::format("unknown function '{}'", step.name));
        checkArguments(step, known->shape);
    }
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Kind::call:
                call(step);
                break;
            case Step::Kind::openURL: {
                Strong<NSURL> url = NSURL::URLWithString(step.name);
                bool answer = url && UIApplication::sharedApplication()->openURL(url.get());
                print(fmt::format("open-url {} -> {}", nlohmann::json(step.name).dump(), answer));
                break;
            }
            case Step::Kind::waitCallback:
                waitForCallback(step.line);
                break;
        }
    }
}

void* GamePlayer::bind(const std::string& function, const std::string& framework, int line) {
    void*& handle = handles_[framework];
    if (handle == nullptr) {
        std::filesystem::path path = frameworks_ / (framework + ".framework") / framework;
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error(
                fmt::format("line {}: cannot load {}: {}", line, framework, ::dlerror()));
    }
    void* symbol = ::dlsym(handle, function.c_str());
    if (symbol == nullptr)
        throw std::runtime_error(fmt::format("line {}: {} has no {}", line, framework, function));
    return symbol;
}

void GamePlayer::call(const Step& step) {
    const Export& known = *findExport(step.name);
    void* symbol = bind(step.name, known.framework, step.line);
    std::string shown = "call " + step.name;
    for (const Argument& argument : step.arguments) shown += " " + show(argument);

    switch (known.shape) {
        case Shape::none:
            print(shown);
            reinterpret_cast<void (*)()>(symbol)();
            break;
        case Shape::text:
            print(shown);
            reinterpret_cast<void (*)(const char*)>(symbol)(
                std::get<std::string>(step.arguments[0]).c_str());
            break;
        case Shape::flag:
            print(shown);
            reinterpret_cast<void (*)(bool)>(symbol)(std::get<bool>(step.arguments[0]));
            break;
        case Shape::answersFlag:
            print(fmt::format("{} -> {}", shown, reinterpret_cast<bool (*)()>(symbol)()));
            break;
        case Shape::textAnswersText: {
            char* answer = reinterpret_cast<char* (*)(const char*)>(symbol)(
                std::get<std::string>(step.arguments[0]).c_str());
            print(fmt::format("{} -> {}", shown, answer));
            std::free(answer);
            break;
        }
        case Shape::bytesAnswerFlag: {
            const auto& bytes = std::get<Bytes>(step.arguments[0]).bytes;
            bool answer = reinterpret_cast<bool (*)(const std::uint8_t*, std::int32_t)>(symbol)(
                bytes.data(), static_cast<std::int32_t>(bytes.size()));
            print(fmt::format("{} -> {}", shown, answer));
            break;
        }
        case Shape::signIn:
            print(shown);
            reinterpret_cast<void (*)(void (*)(char*), void (*)(std::int64_t, char*))>(symbol)(
                &onSuccess, &onError);
            break;
    }
}

}  // namespace engine
