/*
 * Makes encoded PNG, JPEG, GIF and WebP images in memory, each paired with the RGBA pixels a
 * decoder should produce. Pixel generators feed the format encoders, and makeFixtures collects the
 * results, which validFixtures builds once and fixture looks up by name. Lossless formats use busy
 * pixels or palettes, while lossy ones use smooth ramps and carry a trailing 24 in their fixture.
 * The functions at the end write bare headers with a chosen size, patch the size inside a real
 * file, or compress a large noisy picture. An encoder failure throws, so no half-made fixture is
 * returned.
 */
#include "ImageFixtures.h"

#include <gif_lib.h>
#include <spng.h>
#include <turbojpeg.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace uikit::test {
namespace {

// Throws, so the encoders below release their library handle before they check the final result
// with it.
void require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

// Pixels are four bytes each, row by row from the top without padding, so rgba holds width *
// height * 4 bytes.
struct Image {
    std::uint32_t width;
    std::uint32_t height;
    Bytes rgba;
};

// Busy pixels for lossless formats: neighbours differ in every channel; alpha never 0, since
// encoders may change the colour under fully transparent pixels.
Image busyImage(std::uint32_t width, std::uint32_t height, bool opaque) {
    Image image{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // The casts keep the low eight bits. At x = 6, y = 4 red is 282 + 52 = 334, stored as
            // 78.
            image.rgba.push_back(static_cast<std::uint8_t>(x * 47 + y * 13));
            image.rgba.push_back(static_cast<std::uint8_t>(x * 7 + y * 61 + 30));
            image.rgba.push_back(static_cast<std::uint8_t>(x * y * 5 + 90));
            // The remainder is 0 to 254, so adding 1 gives 1 to 255. At x = 6, y = 4 it is 186 +
            // 68 = 254, which gives 255.
            image.rgba.push_back(opaque ? 0xff
                                        : static_cast<std::uint8_t>(1 + (x * 31 + y * 17) % 255));
        }
    }
    return image;
}

// Smooth pixels for lossy formats: red grows to the right, green downwards, so a swap of
// channels or of rows shows far beyond the formats' error.
Image smoothImage(std::uint32_t width, std::uint32_t height, bool opaque) {
    Image image{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Dividing by width - 1 makes the last column exactly 255, so both sides must be at
            // least 2. With a width of 16, column 1 gives 17 and column 15 gives 255.
            const auto red = static_cast<std::uint8_t>(x * 255 / (width - 1));
            const auto green = static_cast<std::uint8_t>(y * 255 / (height - 1));
            // Blue falls from 200 to 73 as red rises. Without opaque, alpha grows downwards from
            // 128 to 255, so no pixel becomes fully transparent.
            image.rgba.insert(image.rgba.end(),
                              {red, green, static_cast<std::uint8_t>(200 - red / 2),
                               static_cast<std::uint8_t>(opaque ? 0xff : 128 + green / 2)});
        }
    }
    return image;
}

Image greyImage(std::uint32_t width, std::uint32_t height) {
    Image image = smoothImage(width, height, true);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // Copies red over green and blue, leaving alpha at 0xff. The result is a ramp from black
        // to white across each row.
        std::fill_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(i), 3, image.rgba[i]);
    }
    return image;
}

// The samples must already have the layout the header declares: RGBA, one grey byte or one palette
// index per pixel. Each step runs only if the ones before it succeeded, and the first error skips
// the rest.
Bytes encodePng(const spng_ihdr& header, const Bytes& samples, const spng_plte* palette = nullptr,
                const spng_trns* transparency = nullptr) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    require(context != nullptr, "spng_ctx_new");
    // The setters take pointers to non-const structures, so they get local copies of the caller's
    // values.
    spng_ihdr ihdr = header;
    spng_plte plte = palette ? *palette : spng_plte{};
    spng_trns trns = transparency ? *transparency : spng_trns{};
    int error = spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    if (error == 0) error = spng_set_ihdr(context, &ihdr);
    if (error == 0 && palette) error = spng_set_plte(context, &plte);
    if (error == 0 && transparency) error = spng_set_trns(context, &trns);
    if (error == 0) {
        error = spng_encode_image(context, samples.data(), samples.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE);
    }
    std::size_t length = 0;
    void* buffer = error == 0 ? spng_get_png_buffer(context, &length, &error) : nullptr;
    // Fetching the buffer has passed its ownership to this function, so the context can go first;
    // the buffer is released with free once copied.
    spng_ctx_free(context);
    require(buffer != nullptr, "spng encode");
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    Bytes png(begin, begin + length);
    std::free(buffer);
    return png;
}

Fixture pngRgba() {
    Image image = busyImage(7, 5, false);
    spng_ihdr header{image.width, image.height, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
    return {"png-rgba", encodePng(header, image.rgba), image.width, image.height, image.rgba};
}

Fixture pngGrey() {
    Image image = greyImage(9, 3);
    Bytes samples;
    // The file gets one byte per pixel, while the fixture keeps the RGBA form a decoder must
    // expand it to: 27 samples against 108 bytes for 9 by 3.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) samples.push_back(image.rgba[i]);
    spng_ihdr header{image.width, image.height, 8, SPNG_COLOR_TYPE_GRAYSCALE, 0, 0, 0};
    return {"png-grey", encodePng(header, samples), image.width, image.height, image.rgba};
}

Fixture pngPalette() {
    constexpr std::uint32_t kWidth = 5;
    constexpr std::uint32_t kHeight = 4;
    spng_plte palette{};
    palette.n_entries = 4;
    // The fourth value is not the colour's opacity; that comes from the separate transparency
    // table below.
    palette.entries[0] = {200, 10, 10, 0};
    palette.entries[1] = {10, 200, 10, 0};
    palette.entries[2] = {10, 10, 200, 0};
    palette.entries[3] = {90, 90, 90, 0};
    spng_trns transparency{};
    transparency.n_type3_entries = 4;
    transparency.type3_alpha[0] = 0xff;
    transparency.type3_alpha[1] = 0x80;
    transparency.type3_alpha[2] = 0xff;
    // Entry 3 is fully transparent but keeps its colour, so the expected pixel is 90, 90, 90, 0
    // and not all zero.
    transparency.type3_alpha[3] = 0x00;
    Bytes samples;
    Bytes pixels;
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
        // The first row comes out as 0, 2, 0, 3, 1, so all four entries, and with them every alpha
        // value, appear at once.
        const std::uint8_t index = (i * 7 / 3) % 4;
        samples.push_back(index);
        const spng_plte_entry& color = palette.entries[index];
        pixels.insert(pixels.end(),
                      {color.red, color.green, color.blue, transparency.type3_alpha[index]});
    }
    spng_ihdr header{kWidth, kHeight, 8, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
    return {"png-palette", encodePng(header, samples, &palette, &transparency), kWidth, kHeight,
            pixels};
}

// JPEG stores no alpha, so the image must be opaque for its pixels to serve as the expected
// result. The flags pass straight to the compressor, which is how the progressive fixture is made.
Fixture jpeg(const char* name, const Image& image, int subsampling, int flags = 0) {
    tjhandle handle = tjInitCompress();
    require(handle != nullptr, "tjInitCompress");
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // A pitch of 0 means tightly packed rows. The null buffer makes the library allocate the
    // output, which is why it is released with tjFree.
    const int status = tjCompress2(handle, image.rgba.data(), static_cast<int>(image.width), 0,
                                   static_cast<int>(image.height), TJPF_RGBA, &buffer, &length,
                                   subsampling, 95, flags);
    tjDestroy(handle);
    require(status == 0, "tjCompress2");
    Bytes bytes(buffer, buffer + length);
    tjFree(buffer);
    return {name, std::move(bytes), image.width, image.height, image.rgba, 24};
}

// The frame may be offset from the screen's corner or reach past its edges. Indices are kept in
// display order, top row first, even when the frame is interlaced; gif() fills them in.
struct GifFrame {
    int left;
    int top;
    int width;
    int height;
    bool interlaced;
    Bytes indices;
    std::vector<GifColorType> localColors;  // empty: the screen's colours
};

// Output callback for giflib. It must return the number of bytes taken, as any other count is
// treated as a write error.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

Bytes encodeGif(int width, int height, std::vector<GifColorType> colors, const GifFrame& frame,
                int transparentIndex) {
    Bytes out;
    int error = 0;
    // The address of out becomes UserData for appendBytes, so out has to stay in place until the
    // file is closed.
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    require(gif != nullptr, "EGifOpen");
    // Selects GIF89a, the version that has the graphics control extension used for transparency.
    EGifSetGifVersion(gif, true);
    // giflib accepts only a power of two as the colour count; the palettes here have 8 or 4
    // entries.
    ColorMapObject* screenColors = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    ColorMapObject* frameColors = frame.localColors.empty()
                                      ? nullptr
                                      : GifMakeMapObject(static_cast<int>(frame.localColors.size()),
                                                         frame.localColors.data());
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, screenColors) == GIF_OK;
    // The control block applies to the image that follows it, so it must be written before the
    // image descriptor.
    if (ok && transparentIndex != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock control{};
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
             GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                                frame.interlaced, frameColors) == GIF_OK;
    std::vector<int> rows;
    if (frame.interlaced) {
        // giflib only records the interlace flag and expects the rows in file order. For 11 rows
        // the four passes give 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9.
        for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int row = first; row < frame.height; row += step) rows.push_back(row);
        }
    } else {
        for (int row = 0; row < frame.height; ++row) rows.push_back(row);
    }
    Bytes line(static_cast<std::size_t>(frame.width));
    for (int row : rows) {
        // The library takes a non-const line, so each row goes through a scratch copy and
        // frame.indices stays as it is for the caller.
        std::copy_n(frame.indices.begin() + row * frame.width, frame.width, line.begin());
        ok = ok && EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
    }
    // The close call stands before ok in the condition so that it runs, and frees gif, even after
    // an earlier step failed.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(screenColors);
    if (frameColors) GifFreeMapObject(frameColors);
    require(ok, "giflib encode");
    return out;
}

// The screen as the decoder must draw it: transparent black where the frame does not reach
// or is transparent.
Bytes gifPixels(int width, int height, const std::vector<GifColorType>& colors,
                const GifFrame& frame, int transparentIndex) {
    // A frame's own colours replace the screen's entirely; the two tables are not merged.
    const std::vector<GifColorType>& palette =
        frame.localColors.empty() ? colors : frame.localColors;
    Bytes pixels(static_cast<std::size_t>(width * height * 4), 0);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const int screenX = frame.left + x;
            const int screenY = frame.top + y;
            const int index = frame.indices[static_cast<std::size_t>(y * frame.width + x)];
            // Clips a frame that overhangs the screen. A 6 by 5 frame at (1, 1) on a 4 by 3 screen
            // leaves 3 columns and 2 rows to draw. NO_TRANSPARENT_COLOR is negative, so it matches
            // no index.
            if (screenX >= width || screenY >= height || index == transparentIndex) continue;
            const GifColorType& color = palette[static_cast<std::size_t>(index)];
            std::uint8_t* out = &pixels[static_cast<std::size_t>((screenY * width + screenX) * 4)];
            out[0] = color.Red;
            out[1] = color.Green;
            out[2] = color.Blue;
            out[3] = 0xff;
        }
    }
    return pixels;
}

// The seed shifts every channel, so a local table differs from the screen's. Entry 1 is 60, 215,
// 25 with seed 0 and 69, 206, 52 with seed 9, which exposes a decoder that reads the wrong table.
std::vector<GifColorType> gifColors(int count, int seed) {
    std::vector<GifColorType> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back({static_cast<GifByteType>(i * 60 + seed),
                          static_cast<GifByteType>(255 - i * 40 - seed),
                          static_cast<GifByteType>(i * 25 + 3 * seed)});
    }
    return colors;
}

// Takes the frame by value because it fills in the indices, then uses that same frame for both the
// file and the expected pixels.
Fixture gif(const char* name, int width, int height, GifFrame frame, int transparentIndex) {
    const std::vector<GifColorType> colors = gifColors(8, 0);
    const int count = frame.localColors.empty() ? 8 : static_cast<int>(frame.localColors.size());
    for (int i = 0; i < frame.width * frame.height; ++i) {
        // The remainder keeps indices inside the table in use, and the i / width term shifts the
        // pattern from row to row. With 6 columns and 8 colours the first row is 0, 5, 2, 7, 4, 1
        // and the second starts at 7.
        frame.indices.push_back(static_cast<std::uint8_t>((i * 5 + i / frame.width) % count));
    }
    return {name, encodeGif(width, height, colors, frame, transparentIndex),
            static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
            gifPixels(width, height, colors, frame, transparentIndex)};
}

// Takes ownership of a buffer allocated by libwebp. The encoders report failure as a length of 0,
// so that is checked before the buffer is read.
Bytes takeWebp(std::uint8_t* output, std::size_t length) {
    require(length != 0, "WebP encode");
    Bytes bytes(output, output + length);
    WebPFree(output);
    return bytes;
}

Fixture webpLossless() {
    Image image = busyImage(8, 6, false);
    std::uint8_t* output = nullptr;
    const std::size_t length = WebPEncodeLosslessRGBA(
        image.rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height),
        static_cast<int>(image.width * 4), &output);
    return {"webp-lossless", takeWebp(output, length), image.width, image.height, image.rgba};
}

// Drops alpha before encoding, so the file needs no alpha data and stays in the simple layout that
// lossyWebpWithWidth patches at fixed offsets.
Bytes lossyWebp(const Image& image) {
    Bytes rgb;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   image.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    std::uint8_t* output = nullptr;
    const std::size_t length =
        WebPEncodeRGB(rgb.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                      static_cast<int>(image.width * 3), 90, &output);
    return takeWebp(output, length);
}

Fixture webpLossy() {
    Image image = smoothImage(16, 12, true);
    return {"webp-lossy", lossyWebp(image), image.width, image.height, image.rgba, 24};
}

Fixture webpLossyAlpha() {
    // Alpha varies by row here, which makes the encoder store transparency alongside the lossy
    // colours.
    Image image = smoothImage(12, 10, false);
    std::uint8_t* output = nullptr;
    const std::size_t length = WebPEncodeRGBA(image.rgba.data(), static_cast<int>(image.width),
                                              static_cast<int>(image.height),
                                              static_cast<int>(image.width * 4), 90, &output);
    return {
        "webp-lossy-alpha", takeWebp(output, length), image.width, image.height, image.rgba, 24};
}

Fixture webpAnimated() {
    const Image first = busyImage(6, 5, false);
    Image second = first;
    // Setting the lowest bit changes the even channels by one, so the second frame differs from
    // the first. Only the first frame's pixels are expected, and a decoder returning the last
    // frame would fail an exact comparison.
    for (std::uint8_t& channel : second.rgba) channel = static_cast<std::uint8_t>(channel | 1);
    WebPAnimEncoderOptions options;
    require(WebPAnimEncoderOptionsInit(&options) != 0, "WebPAnimEncoderOptionsInit");
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(6, 5, &options);
    require(encoder != nullptr, "WebPAnimEncoderNew");
    WebPConfig config;
    bool ok = WebPConfigInit(&config) != 0;
    // Both settings serve an exact match: lossless keeps the visible values, and exact also keeps
    // colours under transparent pixels.
    config.lossless = 1;
    config.exact = 1;
    int timestamp = 0;
    const Image* frames[] = {&first, &second};
    for (const Image* image : frames) {
        WebPPicture picture;
        ok = ok && WebPPictureInit(&picture) != 0;
        // Lossless coding works on ARGB samples. This flag and the size must be set before the
        // import, which allocates and fills the picture from them.
        picture.use_argb = 1;
        picture.width = 6;
        picture.height = 5;
        ok = ok && WebPPictureImportRGBA(&picture, image->rgba.data(), 6 * 4) != 0;
        ok = ok && WebPAnimEncoderAdd(encoder, &picture, timestamp, &config) != 0;
        // The encoder does not keep the picture after adding it, so it can be released in each
        // pass.
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // The null frame marks the end and gives the last frame its duration: the frames start at 0
    // and 100 ms, and the animation ends at 200 ms.
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr) != 0;
    WebPData data;
    WebPDataInit(&data);
    ok = ok && WebPAnimEncoderAssemble(encoder, &data) != 0;
    // The assembled file is held by data, separately from the encoder. If a step failed, data is
    // still empty, and the copy below is of zero bytes.
    WebPAnimEncoderDelete(encoder);
    Bytes bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    require(ok, "WebP animation encode");
    return {"webp-animated", std::move(bytes), 6, 5, first.rgba};
}

std::vector<Fixture> makeFixtures() {
    std::vector<Fixture> fixtures;
    fixtures.push_back(pngRgba());
    fixtures.push_back(pngGrey());
    fixtures.push_back(pngPalette());
    fixtures.push_back(jpeg("jpeg-colour", smoothImage(16, 12, true), TJSAMP_420));
    fixtures.push_back(jpeg("jpeg-grey", greyImage(10, 6), TJSAMP_GRAY));
    fixtures.push_back(
        jpeg("jpeg-progressive", smoothImage(12, 9, true), TJSAMP_444, TJFLAG_PROGRESSIVE));
    fixtures.push_back(gif("gif", 6, 4, {0, 0, 6, 4, false, {}, {}}, NO_TRANSPARENT_COLOR));
    // Combines several cases: the 5 by 11 frame at (1, 2) leaves a border on the 7 by 13 screen,
    // its rows are interlaced, and it uses its own four colours with index 2 transparent.
    fixtures.push_back(
        gif("gif-interlaced-frame", 7, 13, {1, 2, 5, 11, true, {}, gifColors(4, 9)}, 2));
    fixtures.push_back(
        gif("gif-overhanging-frame", 4, 3, {1, 1, 6, 5, false, {}, {}}, NO_TRANSPARENT_COLOR));
    fixtures.push_back(webpLossless());
    fixtures.push_back(webpLossy());
    fixtures.push_back(webpLossyAlpha());
    fixtures.push_back(webpAnimated());
    return fixtures;
}

// Bitwise CRC-32 as PNG uses it, lowest bit first. Subtracting the low bit from 0 gives a mask of
// all ones or all zeros, so the polynomial is applied only when that bit is set.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG byte order: 13 becomes 00 00 00 0D.
void appendBigEndian(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes the lowest length bytes and drops the rest, so 22 in four bytes is 16 00 00 00. GIF sizes
// take two bytes and WebP canvas sizes three.
void appendLittleEndian(Bytes& bytes, std::uint32_t value, int length) {
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Encoded on first use and kept until the program ends, so references returned here and by fixture
// stay valid. If building throws, the next call tries again.
const std::vector<Fixture>& validFixtures() {
    static const std::vector<Fixture> fixtures = makeFixtures();
    return fixtures;
}

const Fixture& fixture(const std::string& name) {
    for (const Fixture& candidate : validFixtures()) {
        if (candidate.name == name) return candidate;
    }
    // An unknown name throws with that name as the message, so a misspelt fixture is easy to find.
    throw std::out_of_range(name);
}

// Gives a signature and a header chunk of 33 bytes in all, with a correct checksum and no image
// data. Any size can be claimed, including 0, without allocating pixels.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendBigEndian(png, 13);
    // Marks the chunk type, after the length field, because the checksum covers the type and data
    // but not the length.
    const std::size_t chunk = png.size();
    png.insert(png.end(), {'I', 'H', 'D', 'R'});
    appendBigEndian(png, width);
    appendBigEndian(png, height);
    png.insert(png.end(), {8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0});
    appendBigEndian(png, crc32(std::span(png).subspan(chunk)));
    return png;
}

// Gives 13 bytes: the signature, the screen size and three zeros, the first of which says that no
// global colour table follows. No frame is present.
Bytes gifHeader(std::uint16_t width, std::uint16_t height) {
    Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
    appendLittleEndian(gif, width, 2);
    appendLittleEndian(gif, height, 2);
    gif.insert(gif.end(), {0, 0, 0});
    return gif;
}

// Gives 30 bytes that announce an animation but hold no frames. The canvas size is stored less one
// in 24 bits, so 16384 is written as FF 3F 00, while 0 wraps round and reads back as 16777216.
Bytes animatedWebpHeader(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kAnimationFlag = 0x02;
    Bytes webp{'R', 'I', 'F', 'F'};
    // The RIFF length counts what follows it: the WEBP tag (4), the chunk header (8) and the
    // chunk's data (10).
    appendLittleEndian(webp, 4 + 8 + 10, 4);
    webp.insert(webp.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'});
    appendLittleEndian(webp, 10, 4);
    appendLittleEndian(webp, kAnimationFlag, 4);
    appendLittleEndian(webp, width - 1, 3);
    appendLittleEndian(webp, height - 1, 3);
    return webp;
}

// Changes the declared size in a copy and leaves the compressed data alone, so the two no longer
// agree. Only baseline files fit, as a progressive one marks its frame with FF C2.
Bytes withJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    // Baseline start of frame: FF C0, length (2), precision (1), height (2), width (2).
    const std::array<std::uint8_t, 2> marker{0xff, 0xc0};
    auto sof = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
    // When the marker is not found the distance is 0, so this one check covers both a missing and
    // a cut-off frame header.
    require(jpeg.end() - sof > 9, "no start of frame");
    // Height comes before width, high byte first: 1000 is written as 03 E8.
    sof[5] = static_cast<std::uint8_t>(height >> 8);
    sof[6] = static_cast<std::uint8_t>(height);
    sof[7] = static_cast<std::uint8_t>(width >> 8);
    sof[8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

Bytes lossyWebpWithWidth(std::uint16_t width) {
    // RIFF header (12), "VP8 " chunk header (8), frame tag (3), start code (3), then the
    // 14-bit width and its 2-bit scale.
    Bytes webp = lossyWebp(smoothImage(16, 12, true));
    // The patch below uses fixed offsets, so the layout is confirmed first. An extended file would
    // have another chunk at offset 12.
    require(webp.size() > 30 && std::equal(webp.begin() + 12, webp.begin() + 16, "VP8 ") &&
                webp[23] == 0x9d && webp[24] == 0x01 && webp[25] == 0x2a,
            "not a simple lossy WebP");
    // Low byte first. The width must stay below 16384, or its top bits would land in the scale:
    // 16383 is FF 3F. The height remains 12.
    webp[26] = static_cast<std::uint8_t>(width);
    webp[27] = static_cast<std::uint8_t>(width >> 8);
    return webp;
}

Bytes photoJpeg(int width, int height) {
    // The sides are widened before multiplying, so a large picture does not overflow int.
    Bytes rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps by definition, and the starting value is fixed, so every
            // run makes the same picture.
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Each channel is a gradient plus the top bits of the noise: 0 to 15 for red, 0 to 7
            // for green and 0 to 31 for blue. Sums above 255 wrap, so 254 + 15 is stored as 13.
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width + (noise >> 28));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height + (noise >> 29));
            pixel[2] = static_cast<std::uint8_t>((x + y) / 40 + (noise >> 27));
        }
    }
    tjhandle handle = tjInitCompress();
    require(handle != nullptr, "tjInitCompress");
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const int status = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &buffer, &length,
                                   TJSAMP_420, 90, 0);
    tjDestroy(handle);
    require(status == 0, "tjCompress2");
    Bytes jpeg(buffer, buffer + length);
    tjFree(buffer);
    return jpeg;
}

}  // namespace uikit::test
