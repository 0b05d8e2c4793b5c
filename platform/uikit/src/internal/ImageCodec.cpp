/*
 * Picks a codec by asking each for its signature in turn; the first match wins, and unrecognised
 * bytes give null.
 */
#include "internal/ImageCodec.h"

namespace uikit::internal {

const ImageCodec* codecFor(std::span<const std::uint8_t> bytes) {
    for (const ImageCodec* codec : {&kPngCodec, &kJpegCodec, &kGifCodec, &kWebpCodec}) {
        if (codec->matches(bytes)) return codec;
    }
    return nullptr;
}

}  // namespace uikit::internal
