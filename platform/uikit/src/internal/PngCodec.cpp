// PNG through libspng.
#include <spng.h>
#include <zlib.h>

#include <memory>

#include "internal/ImageCodec.h"

namespace uikit::internal {
namespace {

// Ancillary chunks are kept in memory while decoding; these bound what a file can make us
// hold (a large text or profile chunk, or many of them).
constexpr std::size_t kChunkSizeLimit = 16 << 20;
constexpr std::size_t kChunkCacheLimit = 64 << 20;

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

Context openDecoder(std::span<const std::uint8_t> bytes) {
    Context context(spng_ctx_new(0));
    if (!context || spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
        spng_set_chunk_limits(context.get(), kChunkSizeLimit, kChunkCacheLimit) != 0) {
        return nullptr;
    }
    return context;
}

std::optional<ImageSize> headerSize(spng_ctx* context) {
    spng_ihdr header{};
    if (spng_get_ihdr(context, &header) != 0) return std::nullopt;
    return ImageSize{header.width, header.height};
}

// libspng checks a chunk's CRC only when it reads on past the chunk, which a header read
// does not; IHDR is the first chunk, its type and 13 bytes of data at offset 12.
bool headerCrcMatches(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kCrcStart = 12;
    constexpr std::size_t kCrcLength = 4 + 13;
    constexpr std::size_t kCrcEnd = kCrcStart + kCrcLength;
    if (bytes.size() < kCrcEnd + 4) return false;
    const std::uint32_t stored = std::uint32_t{bytes[kCrcEnd]} << 24 |
                                 std::uint32_t{bytes[kCrcEnd + 1]} << 16 |
                                 std::uint32_t{bytes[kCrcEnd + 2]} << 8 | bytes[kCrcEnd + 3];
    return crc32(crc32(0, nullptr, 0), bytes.data() + kCrcStart, kCrcLength) == stored;
}

bool matches(std::span<const std::uint8_t> bytes) { return hasPrefix(bytes, "\x89PNG\r\n\x1a\n"); }

std::optional<ImageSize> readSize(std::span<const std::uint8_t> bytes) {
    Context context = openDecoder(bytes);
    if (!context) return std::nullopt;
    const std::optional<ImageSize> size = headerSize(context.get());
    return size && headerCrcMatches(bytes) ? size : std::nullopt;
}

bool decode(std::span<const std::uint8_t> bytes, ImageSize size, std::span<std::uint8_t> pixels) {
    Context context = openDecoder(bytes);
    if (!context || headerSize(context.get()) != size) return false;
    std::size_t length = 0;
    if (spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &length) != 0 ||
        length != pixels.size()) {
        return false;
    }
    return spng_decode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8,
                             SPNG_DECODE_TRNS) == 0;
}

}  // namespace

const ImageCodec kPngCodec{matches, readSize, decode};

}  // namespace uikit::internal
