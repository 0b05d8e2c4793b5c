// The image formats UIImage reads, each a table of three operations over encoded bytes.
//
// Every operation reads only within the bytes it is given, whatever they hold, and keeps no
// state between calls, so any thread may call any of them at any time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace uikit::internal {

inline constexpr std::size_t kBytesPerPixel = 4;

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    std::uint64_t pixelCount() const { return std::uint64_t{width} * height; }
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

struct ImageCodec {
    // matches: whether the bytes begin with the format's signature.
    bool (*matches)(std::span<const std::uint8_t> bytes);
    // readSize: the size that the header declares, or none when the header cannot be read.
    // Reads no pixel data and allocates nothing in proportion to the size.
    std::optional<ImageSize> (*readSize)(std::span<const std::uint8_t> bytes);
    // decode: writes the image (its first frame, for animations) into `pixels` as RGBA8 rows,
    // top to bottom, without padding, alpha not premultiplied. `size` is what readSize gave;
    // `pixels` holds exactly its width * height * kBytesPerPixel bytes and arrives zeroed
    // (transparent black). False when the body is truncated or corrupt, or the header no
    // longer gives `size`; `pixels` may then hold anything.
    bool (*decode)(std::span<const std::uint8_t> bytes, ImageSize size,
                   std::span<std::uint8_t> pixels);
};

extern const ImageCodec kPngCodec;
extern const ImageCodec kJpegCodec;
extern const ImageCodec kGifCodec;
extern const ImageCodec kWebpCodec;

// codecFor: the codec whose signature begins the bytes, or null.
const ImageCodec* codecFor(std::span<const std::uint8_t> bytes);

// hasPrefix: whether `prefix` stands in the bytes at `offset` (signature tests).
inline bool hasPrefix(std::span<const std::uint8_t> bytes, std::string_view prefix,
                      std::size_t offset = 0) {
    return bytes.size() >= offset + prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin() + offset,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace uikit::internal
