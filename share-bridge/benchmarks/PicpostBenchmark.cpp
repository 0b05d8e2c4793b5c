// A share of a 24-megapixel JPEG through picpostHelper_shareImage beside a full decode of
// the same bytes with libjpeg-turbo. The share copies the bytes and reads only the header,
// so it must cost a small fraction of the decode: "share/decode" on the share's line.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ImageFixtures.h"
#include "foundation/DeviceState.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "sharing/ShareDialog.h"
#include "uikit/UIApplication.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

using ShareImage = bool (*)(const std::uint8_t*, std::int32_t);
using Clock = std::chrono::steady_clock;

const uikit::test::Bytes& jpeg() {
    static const uikit::test::Bytes bytes = uikit::test::photoJpeg(kWidth, kHeight);
    return bytes;
}

// Bound by name, as the game binds it; the framework stays loaded for the process.
ShareImage shareImage() {
    static const ShareImage share = [] {
        void* handle = dlopen(PICPOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        void* symbol = handle ? dlsym(handle, "picpostHelper_shareImage") : nullptr;
        if (symbol == nullptr) {
            fmt::print(stderr, "cannot bind picpostHelper_shareImage: {}\n", dlerror());
            std::exit(1);
        }
        return reinterpret_cast<ShareImage>(symbol);
    }();
    return share;
}

// Seconds per full decode, from the decode benchmark, which runs first.
double decodeSeconds = 0;

double secondsPerIteration(Clock::duration elapsed, const benchmark::State& state) {
    return std::chrono::duration<double>(elapsed).count() / static_cast<double>(state.iterations());
}

void BM_FullDecode(benchmark::State& state) {
    const uikit::test::Bytes& bytes = jpeg();
    std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
    tjhandle handle = tjInitDecompress();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        if (tjDecompress2(handle, bytes.data(), bytes.size(), pixels.data(), kWidth, 0, kHeight,
                          TJPF_RGBA, 0) != 0) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    const Clock::duration elapsed = Clock::now() - start;
    tjDestroy(handle);
    if (!state.error_occurred()) decodeSeconds = secondsPerIteration(elapsed, state);
    state.SetLabel(fmt::format("{}x{}, {} bytes", kWidth, kHeight, bytes.size()));
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

void BM_Share(benchmark::State& state) {
    const uikit::test::Bytes& bytes = jpeg();
    const ShareImage share = shareImage();
    // A device with the sharing app, and a window whose root view controller presents the
    // dialog; each share's dialog replaces the one before.
    ScopedDeviceDirectory device;
    device::installScheme(kSharingAppScheme);
    UIApplication::sharedApplication()->addWindow(
        UIWindow::make(newObject<UIViewController>(UIViewController::runtimeClass())));
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        if (!share(bytes.data(), static_cast<std::int32_t>(bytes.size()))) {
            state.SkipWithError("the dialog was not shown");
            break;
        }
    }
    const Clock::duration elapsed = Clock::now() - start;
    UIApplication::sharedApplication()->removeAllWindows();
    if (!state.error_occurred() && decodeSeconds > 0)
        state.counters["share/decode"] = secondsPerIteration(elapsed, state) / decodeSeconds;
}
BENCHMARK(BM_Share)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
