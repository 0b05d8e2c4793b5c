// GIF through giflib. The image is the logical screen with the first frame drawn on it.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "internal/ImageCodec.h"
#include "uikit/UIImage.h"

namespace uikit::internal {
namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t count =
        std::min<std::size_t>(std::max(length, 0), reader->bytes.size() - reader->offset);
    if (count != 0) std::memcpy(out, reader->bytes.data() + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

struct GifClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifClose>;

// Reads the signature, the logical screen and the global colour table.
GifFile open(Reader& reader) {
    int error = 0;
    return GifFile(DGifOpen(&reader, readBytes, &error));
}

std::optional<ImageSize> screenSize(const GifFileType& gif) {
    if (gif.SWidth < 0 || gif.SHeight < 0) return std::nullopt;
    return ImageSize{static_cast<std::uint32_t>(gif.SWidth),
                     static_cast<std::uint32_t>(gif.SHeight)};
}

// Skips an extension, keeping the transparent index of a graphic control extension.
bool readExtension(GifFileType* gif, int& transparentIndex) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            transparentIndex = control.TransparentColor;
        }
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Draws the frame whose descriptor comes next onto the zeroed screen, clipped to it.
bool drawFrame(GifFileType* gif, int transparentIndex, ImageSize screen,
               std::span<std::uint8_t> pixels) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    // A frame may overhang the screen and is clipped to it; every row of it is decoded all
    // the same, so it is held to the image limit too.
    if (colors == nullptr || frame.Left < 0 || frame.Top < 0 || frame.Width <= 0 ||
        frame.Height <= 0 ||
        std::uint64_t(frame.Width) * std::uint64_t(frame.Height) > UIImage::kMaxPixelCount) {
        return false;
    }
    // Interlaced rows come in four passes: every eighth row from 0, every eighth from 4,
    // every fourth from 2, every second from 1.
    struct Pass {
        int first;
        int step;
    };
    static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static constexpr Pass kSequential[] = {{0, 1}};
    const std::span<const Pass> passes =
        frame.Interlace ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kSequential);
    const std::uint64_t left = std::uint64_t(frame.Left);
    const std::uint64_t visibleWidth =
        left < screen.width ? std::min<std::uint64_t>(frame.Width, screen.width - left) : 0;
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    for (const Pass& pass : passes) {
        for (int row = pass.first; row < frame.Height; row += pass.step) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
            const std::uint64_t y = std::uint64_t(frame.Top) + std::uint64_t(row);
            if (y >= screen.height || visibleWidth == 0) continue;
            std::uint8_t* out = pixels.data() + (y * screen.width + left) * kBytesPerPixel;
            for (std::uint64_t x = 0; x < visibleWidth; ++x, out += kBytesPerPixel) {
                const int index = line[x];
                if (index == transparentIndex || index >= colors->ColorCount) continue;
                const GifColorType& color = colors->Colors[index];
                out[0] = color.Red;
                out[1] = color.Green;
                out[2] = color.Blue;
                out[3] = 0xff;
            }
        }
    }
    return true;
}

bool matches(std::span<const std::uint8_t> bytes) {
    return hasPrefix(bytes, "GIF87a") || hasPrefix(bytes, "GIF89a");
}

std::optional<ImageSize> readSize(std::span<const std::uint8_t> bytes) {
    Reader reader{bytes};
    GifFile gif = open(reader);
    return gif ? screenSize(*gif) : std::nullopt;
}

bool decode(std::span<const std::uint8_t> bytes, ImageSize size, std::span<std::uint8_t> pixels) {
    Reader reader{bytes};
    GifFile gif = open(reader);
    if (!gif || screenSize(*gif) != size) return false;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return false;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            return drawFrame(gif.get(), transparentIndex, size, pixels);
        }
        // Anything but an extension before the first frame: a stream without frames.
        if (record != EXTENSION_RECORD_TYPE || !readExtension(gif.get(), transparentIndex)) {
            return false;
        }
    }
}

}  // namespace

const ImageCodec kGifCodec{matches, readSize, decode};

}  // namespace uikit::internal
