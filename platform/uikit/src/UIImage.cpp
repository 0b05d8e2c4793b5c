/*
 * Splits image making into a cheap header check and a decode that waits for the first request for
 * pixels. The codec chosen at creation is remembered and later decodes the same data at the
 * recorded size.
 */
#include "uikit/UIImage.h"

#include <new>

#include "internal/ImageCodec.h"
#include "runtime/ClassBuilder.h"

using uikit::internal::ImageCodec;
using uikit::internal::ImageSize;

Class UIImage::runtimeClass() {
    static const Class cls = ClassBuilder("UIImage", NSObjectClass()).instances<UIImage>().build();
    return cls;
}

Strong<UIImage> UIImage::initWithData(NSData* data) {
    if (data == nullptr) return nullptr;
    const ImageCodec* codec = uikit::internal::codecFor(data->bytes());
    if (codec == nullptr) return nullptr;
    const std::optional<ImageSize> size = codec->readSize(data->bytes());
    if (!size || size->width == 0 || size->height == 0 || size->pixelCount() > kMaxPixelCount) {
        return nullptr;
    }
    // Reached only after every check has passed, so a refused header creates no object.
    auto image = Strong<UIImage>::adopt(objc_cast<UIImage>(class_createInstance(runtimeClass())));
    image->data_ = Strong<NSData>::retain(data);
    image->codec_ = codec;
    image->width_ = size->width;
    image->height_ = size->height;
    return image;
}

std::span<const std::uint8_t> UIImage::pixels() const {
    // A failed decode returns normally and so uses up the flag; an escaping exception would leave
    // it unset and make the next call decode again.
    std::call_once(decodeOnce_, [this] {
        if (codec_ == nullptr) return;
        const ImageSize size{width_, height_};
        try {
            std::vector<std::uint8_t> pixels(size.pixelCount() * uikit::internal::kBytesPerPixel);
            // Decodes into a local buffer, so a half-written image never reaches pixels_.
            if (codec_->decode(data_->bytes(), size, pixels)) pixels_ = std::move(pixels);
        } catch (const std::bad_alloc&) {
            // Too large for the memory at hand: no pixels, like a body that cannot be read.
        }
    });
    return pixels_;
}
