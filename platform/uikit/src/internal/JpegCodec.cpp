// JPEG through libjpeg-turbo's TurboJPEG API.
#include <turbojpeg.h>

#include <memory>

#include "internal/ImageCodec.h"

namespace uikit::internal {
namespace {

// A truncated or damaged scan only draws a warning from the library, which then fills the
// rest with grey; stopping there makes it a failure. The scan limit stops progressive files
// made of endless tiny scans.
constexpr int kDecodeFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

struct HandleDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDestroy>;

std::optional<ImageSize> headerSize(tjhandle handle, std::span<const std::uint8_t> bytes) {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width < 0 || height < 0) {
        return std::nullopt;
    }
    return ImageSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

bool matches(std::span<const std::uint8_t> bytes) { return hasPrefix(bytes, "\xff\xd8\xff"); }

std::optional<ImageSize> readSize(std::span<const std::uint8_t> bytes) {
    Handle handle(tjInitDecompress());
    return handle ? headerSize(handle.get(), bytes) : std::nullopt;
}

bool decode(std::span<const std::uint8_t> bytes, ImageSize size, std::span<std::uint8_t> pixels) {
    Handle handle(tjInitDecompress());
    if (!handle || headerSize(handle.get(), bytes) != size) return false;
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    return tjDecompress2(handle.get(), bytes.data(), bytes.size(), pixels.data(), width,
                         width * static_cast<int>(kBytesPerPixel), height, TJPF_RGBA,
                         kDecodeFlags) == 0;
}

}  // namespace

const ImageCodec kJpegCodec{matches, readSize, decode};

}  // namespace uikit::internal
