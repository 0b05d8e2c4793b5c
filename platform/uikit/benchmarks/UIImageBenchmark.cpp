// Making a UIImage from a 24-megapixel JPEG reads only its header; this compares that with
// decoding the whole file with libjpeg-turbo, and prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "uikit/UIImage.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photograph-like load for the encoder: gradients with fine noise, so the file has the
// size and entropy of a real photo rather than of a flat colour.
Strong<NSData> makeJpeg() {
    std::vector<std::uint8_t> rgb(std::size_t{kWidth} * kHeight * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* pixel = &rgb[(std::size_t(y) * kWidth + x) * 3];
            pixel[0] = static_cast<std::uint8_t>(x * 255 / kWidth + (noise >> 28));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / kHeight + (noise >> 29));
            pixel[2] = static_cast<std::uint8_t>((x + y) / 40 + (noise >> 27));
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long length = 0;
    if (handle == nullptr || tjCompress2(handle, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg,
                                         &length, TJSAMP_420, 90, 0) != 0) {
        fmt::print(stderr, "could not encode the JPEG\n");
        std::exit(1);
    }
    tjDestroy(handle);
    Strong<NSData> data = NSData::make(std::span<const std::uint8_t>(jpeg, length));
    tjFree(jpeg);
    return data;
}

const Strong<NSData>& jpeg() {
    static const Strong<NSData> data = makeJpeg();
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
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_CreateImage)->Unit(benchmark::kMicrosecond);

void BM_DecodeWithLibjpegTurbo(benchmark::State& state) {
    const Strong<NSData>& data = jpeg();
    std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
    for (auto _ : state) {
        tjhandle handle = tjInitDecompress();
        const int status = tjDecompress2(handle, data->bytes().data(), data->length(),
                                         pixels.data(), kWidth, 0, kHeight, TJPF_RGBA, 0);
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
    fmt::print("JPEG: {}x{}, {} bytes\n", kWidth, kHeight, jpeg()->length());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto create = reporter.seconds.find("BM_CreateImage");
    const auto decode = reporter.seconds.find("BM_DecodeWithLibjpegTurbo");
    if (create != reporter.seconds.end() && decode != reporter.seconds.end()) {
        fmt::print("UIImage creation / full decode: {:.6f} (decoding costs {:.0f} times as much)\n",
                   create->second / decode->second, decode->second / create->second);
    }
    return 0;
}
