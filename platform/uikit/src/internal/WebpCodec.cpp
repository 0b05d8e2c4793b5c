// WebP through libwebp; animations through its demuxing decoder.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

#include "internal/ImageCodec.h"

namespace uikit::internal {
namespace {

struct AnimationDecoderDelete {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
using AnimationDecoder = std::unique_ptr<WebPAnimDecoder, AnimationDecoderDelete>;

// Serves both readSize and decode, so the two take the size from the same parse. Negative sizes
// are refused here because sizeOf casts to unsigned, where -1 would become 4294967295.
std::optional<WebPBitstreamFeatures> features(std::span<const std::uint8_t> bytes) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
        features.width < 0 || features.height < 0) {
        return std::nullopt;
    }
    return features;
}

ImageSize sizeOf(const WebPBitstreamFeatures& features) {
    return {static_cast<std::uint32_t>(features.width),
            static_cast<std::uint32_t>(features.height)};
}

// Draws the first frame on the full canvas, so a frame smaller than the canvas still yields every
// pixel of the image. The caller's span may hold at most width * height * 4 bytes, since its
// length decides how much is copied.
bool decodeFirstFrame(std::span<const std::uint8_t> bytes, ImageSize size,
                      std::span<std::uint8_t> pixels) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    AnimationDecoder decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info{};
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        ImageSize{info.canvas_width, info.canvas_height} != size) {
        return false;
    }
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp)) return false;
    // The frame buffer belongs to the decoder, so it has to be copied out before decoder goes out
    // of scope.
    std::copy_n(frame, pixels.size(), pixels.begin());
    return true;
}

bool matches(std::span<const std::uint8_t> bytes) {
    // Bytes 4 to 7 hold the RIFF length, which varies by file and is skipped.
    return hasPrefix(bytes, "RIFF") && hasPrefix(bytes, "WEBP", 8);
}

std::optional<ImageSize> readSize(std::span<const std::uint8_t> bytes) {
    const std::optional<WebPBitstreamFeatures> found = features(bytes);
    return found ? std::optional(sizeOf(*found)) : std::nullopt;
}

bool decode(std::span<const std::uint8_t> bytes, ImageSize size, std::span<std::uint8_t> pixels) {
    const std::optional<WebPBitstreamFeatures> found = features(bytes);
    // A size other than the caller's fails before any pixel is written.
    if (!found || sizeOf(*found) != size) return false;
    // The simple decoding call below does not handle animated files.
    if (found->has_animation) return decodeFirstFrame(bytes, size, pixels);
    return WebPDecodeRGBAInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(),
                              static_cast<int>(size.width * kBytesPerPixel)) != nullptr;
}

}  // namespace

const ImageCodec kWebpCodec{matches, readSize, decode};

}  // namespace uikit::internal
