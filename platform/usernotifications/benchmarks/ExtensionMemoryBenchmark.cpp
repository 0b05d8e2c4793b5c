// Peak resident memory of a service extension process that downloads a 50 MiB video and
// attaches it: the phone ends a notification service extension that grows past 24 MiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/PropertyList.h"
#include "foundation/testing/LocalHTTPServer.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "usernotifications/UNNotificationAttachment.h"

extern char** environ;

namespace {

constexpr double kPhoneLimitMiB = 24;

// The defaults stand for a process that never started; exited is true only for a normal end with
// status 0.
struct ExtensionRun {
    bool exited = false;
    long peakKiB = 0;
    std::string output;
};

// Spawns the service executable with the payload as its standard input and a file as its standard
// output, then waits for it. A file, unlike a pipe, does not fill up and block the child while
// nobody reads.
ExtensionRun runExtension(const std::filesystem::path& payload,
                          const std::filesystem::path& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, payload.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string executable = REELWICK_TEST_SERVICE_EXECUTABLE;
    char* argv[] = {executable.data(), nullptr};
    pid_t pid = 0;
    ExtensionRun run;
    // posix_spawn returns the error number instead of setting errno. The child gets this process's
    // environment.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    struct rusage usage {};
    // wait4 fills in the resource usage of the child it reaps, not a figure over all children;
    // Linux gives ru_maxrss in KiB.
    wait4(pid, &status, 0, &usage);
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
    std::ifstream in(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

bool attachedTheWholeVideo(const std::string& output) {
    try {
        PropertyValue shown = plist::decodeJson(output);
        const PropertyValue::Array* attachments = shown.find("attachments")->array();
        // The count is checked before front() is used. A file that is gone makes file_size throw,
        // which the handler turns into false, and a partial download fails on its size.
        return attachments->size() == 1 &&
               std::filesystem::file_size(*attachments->front().find("path")->string()) ==
                   kVideoAttachmentLimit;
    } catch (const std::exception&) {
        return false;
    }
}

void BM_ServiceExtensionAttaching50MiBVideo(benchmark::State& state) {
    ScopedDeviceDirectory directory;
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/video.mp4", [](const httplib::Request&, httplib::Response& r) {
            // One 256 KiB chunk serves every write, so 50 MiB goes out as 200 full chunks. The
            // shared pointer keeps it alive after this handler returns, for as long as the
            // provider is held.
            auto chunk = std::make_shared<std::string>(256 * 1024, 'v');
            r.set_content_provider(kVideoAttachmentLimit, "video/mp4",
                                   [chunk](std::size_t, std::size_t left, httplib::DataSink& sink) {
                                       return sink.write(chunk->data(),
                                                         std::min(left, chunk->size()));
                                   });
        });
    });
    std::filesystem::path payload = directory.path() / "payload.json";
    // The temporary stream closes at the end of this statement, so the payload is written out
    // before a child opens it.
    std::ofstream(payload)
        << R"({"aps":{"alert":"Spin","mutable-content":1},"test":"download","media-url":")"
        << server.url("/video.mp4") << "\"}";
    long peakKiB = 0;
    for (auto _ : state) {
        ExtensionRun run = runExtension(payload, directory.path() / "shown.json");
        if (!run.exited || !attachedTheWholeVideo(run.output)) {
            state.SkipWithError("the extension did not attach the whole video");
            return;
        }
        // The worst run counts, not the average.
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    double peakMiB = static_cast<double>(peakKiB) / 1024;
    state.counters["peak_rss_MiB"] = peakMiB;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    state.SetLabel("sanitizer build: memory is not representative");
#else
    // Reaching the limit already fails: 24576 KiB is exactly 24 MiB.
    if (peakMiB >= kPhoneLimitMiB)
        state.SkipWithError("the extension's peak resident memory reached 24 MiB");
#endif
}
BENCHMARK(BM_ServiceExtensionAttaching50MiBVideo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
