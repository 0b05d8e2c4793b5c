// Making a UIImage from a 24-megapixel JPEG reads only its header; this compares that with
// decoding the whole file with libjpeg-turbo, and prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <turbojpeg.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "uikit/UIImage.h"

namespace {

// 6000 x 4000 is 24,000,000 pixels, under UIImage::kMaxPixelCount; a size above that limit would
// make initWithData return null and skip the benchmarks.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Encoded on the first call and shared afterwards, so every benchmark reads the same bytes.
const Strong<NSData>& jpeg() {
    static const Strong<NSData> data = NSData::make(uikit::test::photoJpeg(kWidth, kHeight));
    return data;
}

void BM_CreateImage(benchmark::State& state) {
    const Strong<NSData>& data = jpeg();
    for (auto _ : state) {
        Strong<UIImage> image = UIImage::initWithData(data);
        if (!image) {
            state.SkipWithError("no image");
            break;
        }
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_CreateImage)->Unit(benchmark::kMicrosecond);

void BM_DecodeWithLibjpegTurbo(benchmark::State& state) {
    const Strong<NSData>& data = jpeg();
    // Allocated once, outside the timed loop: 6000 * 4000 * 4 = 96,000,000 bytes.
    std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
    for (auto _ : state) {
        tjhandle handle = tjInitDecompress();
        // The zero after kWidth is the pitch and means tightly packed rows, which is what the
        // buffer is sized for.
        const int status = tjDecompress2(handle, data->bytes().data(), data->length(),
                                         pixels.data(), kWidth, 0, kHeight, TJPF_RGBA, 0);
        // Comes before the status check so that a failed decode releases its handle too.
        tjDestroy(handle);
        if (status != 0) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DecodeWithLibjpegTurbo)->Unit(benchmark::kMillisecond);

// The whole lazy path: making the image and asking for its pixels.
void BM_CreateImageAndDecodePixels(benchmark::State& state) {
    const Strong<NSData>& data = jpeg();
    for (auto _ : state) {
        // A new image each time, because pixels() keeps its result and a reused image would decode
        // just once.
        Strong<UIImage> image = UIImage::initWithData(data);
        if (!image || image->pixels().empty()) {
            state.SkipWithError("no pixels");
            break;
        }
        benchmark::DoNotOptimize(image->pixels().data());
    }
}
BENCHMARK(BM_CreateImageAndDecodePixels)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration, in seconds, for the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    // Aggregate rows and failed runs are left out. The accumulated time covers all iterations, so
    // 2 s over 4 iterations is kept as 0.5; a repeated run overwrites the earlier value. The base
    // call still prints the table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Also builds the JPEG, so its encoding falls before any benchmark starts.
    fmt::print("JPEG: {}x{}, {} bytes\n", kWidth, kHeight, jpeg()->length());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These keys must equal the benchmark functions' names.
    const auto create = reporter.seconds.find("BM_CreateImage");
    const auto decode = reporter.seconds.find("BM_DecodeWithLibjpegTurbo");
    // Either entry is missing when a filter excludes its benchmark or it fails; then no ratio is
    // printed.
    if (create != reporter.seconds.end() && decode != reporter.seconds.end()) {
        fmt::print("UIImage creation / full decode: {:.6f} (decoding costs {:.0f} times as much)\n",
                   create->second / decode->second, decode->second / create->second);
    }
    return 0;
}
