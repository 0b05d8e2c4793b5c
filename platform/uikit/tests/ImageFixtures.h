// Small encoded images made with the formats' own encoders, each with the pixels that a
// decoder must give for it, and hand-made headers for the cases no encoder writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace uikit::test {

using Bytes = std::vector<std::uint8_t>;

struct Fixture {
    std::string name;
    Bytes bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes pixels;       // RGBA8, what a decoder gives
    int tolerance = 0;  // per channel, for lossy formats
};

// One fixture per format variant: PNG (RGBA, grey, palette with transparency), JPEG (colour,
// grey, progressive), GIF (plain, interlaced frame with transparency on a larger screen, frame
// overhanging the screen), WebP (lossless, lossy, lossy with alpha, animated).
const std::vector<Fixture>& validFixtures();
const Fixture& fixture(const std::string& name);

// A PNG signature and IHDR chunk (8-bit RGBA, correct CRC) and nothing more.
Bytes pngHeader(std::uint32_t width, std::uint32_t height);
// A GIF89a header: logical screen, no colour table, no frame.
Bytes gifHeader(std::uint16_t width, std::uint16_t height);
// An animated WebP's RIFF and VP8X chunk giving the canvas size, without frames.
Bytes animatedWebpHeader(std::uint32_t width, std::uint32_t height);
// The JPEG with the size in its start-of-frame segment replaced.
Bytes withJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height);
// A lossy WebP in the simple format with the width in its VP8 frame header replaced.
Bytes lossyWebpWithWidth(std::uint16_t width);

// A photograph-sized JPEG (4:2:0, quality 90) for benchmarks: gradients with fine noise, so
// the file has the size and entropy of a real photo rather than of a flat colour. Throws
// std::runtime_error when the encoder fails.
Bytes photoJpeg(int width, int height);

}  // namespace uikit::test
