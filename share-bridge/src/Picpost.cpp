#include "Picpost/Picpost.h"

#include <cstddef>
#include <span>

#include "Picpost/PicpostHelper.h"
#include "foundation/NSData.h"
#include "uikit/UIImage.h"

bool picpostHelper_checkShareImageSupported(void) {
    return PicpostHelper::CheckShareImageSupported();
}

bool picpostHelper_shareImage(const uint8_t* bytes, int32_t length) {
    try {
        // A negative length is no length: like a null pointer, it gives an empty buffer.
        std::span<const std::uint8_t> input;
        if (bytes != nullptr && length > 0) input = {bytes, static_cast<std::size_t>(length)};
        Strong<UIImage> image = UIImage::initWithData(NSData::make(input));
        if (!image) return false;
        return PicpostHelper::ShareImage(image.get());
    } catch (...) {
        return false;  // nothing may cross into the game as an exception
    }
}
