// device push, device show: delivers a remote payload to a notification extension bundle as
// the system would (see usernotifications/NSExtensionMain.h) and prints what is shown.

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "foundation/Description.h"
#include "foundation/NSBundle.h"
#include "foundation/PropertyList.h"
#include "usernotifications/NotificationContentJSON.h"

extern char** environ;

namespace devicetool {
namespace {

// The extension's output is one content; anything far larger is no content.
constexpr std::size_t kLongestOutput = 16 * 1024 * 1024;

struct Delivery {
    std::filesystem::path bundle;
    std::filesystem::path payload;
    std::vector<std::string> extensionArguments;
};

Delivery parseDelivery(Arguments arguments, std::string_view command, bool takesTimeLimit) {
    Delivery delivery;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (takesTimeLimit && arguments[i] == "--time-limit") {
            if (++i == arguments.size())
                throw UsageError("\"--time-limit\" needs a number of seconds");
            delivery.extensionArguments = {"--time-limit", std::string(arguments[i])};
        } else {
            positional.push_back(arguments[i]);
        }
    }
    if (positional.size() != 2)
        throw UsageError(fmt::format("wrong number of arguments for \"{}\"", command));
    delivery.bundle = positional[0];
    delivery.payload = positional[1];
    return delivery;
}

std::filesystem::path executableOf(const std::filesystem::path& bundlePath) {
    NSBundle* bundle = NSBundle::bundleWithPath(bundlePath);
    if (bundle == nullptr) throw Failure(fmt::format("no bundle at {}", bundlePath.string()));
    std::filesystem::path executable = bundle->executablePath();
    if (executable.empty()) executable = bundle->bundlePath() / bundle->bundlePath().stem();
    return executable;
}

// Runs the extension with the payload file as its standard input and answers its standard
// output; its standard error is ours.
std::string runExtension(const Delivery& delivery) {
    std::filesystem::path executable = executableOf(delivery.bundle);
    int input = ::open(delivery.payload.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        throw Failure(
            fmt::format("cannot read {}: {}", delivery.payload.string(), std::strerror(errno)));
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        ::close(input);
        throw Failure(
            fmt::format("cannot start {}: {}", executable.string(), std::strerror(errno)));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    std::vector<std::string> arguments{executable.native()};
    arguments.insert(arguments.end(), delivery.extensionArguments.begin(),
                     delivery.extensionArguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        throw Failure(
            fmt::format("cannot start {}: {}", executable.string(), std::strerror(spawned)));
    }
    std::string output;
    char buffer[64 * 1024];
    bool tooLong = false;
    while (true) {
        ssize_t count = ::read(pipe[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        if (output.size() + static_cast<std::size_t>(count) > kLongestOutput) tooLong = true;
        if (!tooLong) output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        throw Failure(fmt::format("the extension was ended by signal {}", WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Failure(fmt::format("the extension ended with status {}", WEXITSTATUS(status)));
    if (tooLong) throw Failure("the extension wrote more than a content");
    return output;
}

PropertyValue readOutput(const std::string& output) {
    try {
        return plist::decodeJson(output);
    } catch (const plist::Error&) {
        throw Failure("the extension wrote no JSON");
    }
}

void push(Arguments arguments) {
    PropertyValue shown = readOutput(runExtension(parseDelivery(arguments, "push", true)));
    Strong<UNNotificationContent> content;
    try {
        content = notificationContentFromJSONValue(shown);
    } catch (const std::invalid_argument& error) {
        throw Failure(fmt::format("the extension wrote no content: {}", error.what()));
    }
    fmt::print("title: {}\n", content->title());
    fmt::print("subtitle: {}\n", content->subtitle());
    fmt::print("body: {}\n", content->body());
    fmt::print("thread identifier: {}\n", content->threadIdentifier());
    fmt::print("user info: {}\n", content->userInfo() != nullptr
                                      ? describe(PropertyValue(content->userInfo()->entries()))
                                      : std::string(kNullDescription));
    for (const Strong<UNNotificationAttachment>& attachment : content->attachments())
        fmt::print("attachment: {:?} {}\n", attachment->identifier(), attachment->URL()->path());
}

void show(Arguments arguments) {
    PropertyValue shown = readOutput(runExtension(parseDelivery(arguments, "show", false)));
    fmt::print("{}\n", describe(shown));
}

}  // namespace

extern const CommandGroup kPushGroup{
    "push",
    "  device push APPEX PAYLOAD.json [--time-limit SECONDS]\n",
    push,
};

extern const CommandGroup kShowGroup{
    "show",
    "  device show APPEX PAYLOAD.json\n",
    show,
};

}  // namespace devicetool
