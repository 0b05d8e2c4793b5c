// UIImage: an image decoded from encoded bytes in PNG, JPEG, GIF or WebP. Of an animation
// only the first frame is kept.
//
// Making an image reads only the header: the size is known at once, and the pixels are
// decoded the first time they are asked for. The image keeps a reference to its data
// object; the bytes are never copied.
//
// Threading: an image is immutable once made and may be used from any thread; the first
// pixels() call decodes, and concurrent callers wait for that one decode.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "foundation/NSData.h"
#include "runtime/Strong.h"

namespace uikit::internal {
struct ImageCodec;
}

class UIImage : public NSObject {
  public:
    // Headers declaring more pixels than this are refused, before anything is allocated
    // for them: a small file must not make us allocate gigabytes.
    static constexpr std::uint64_t kMaxPixelCount = 100'000'000;

    static Class runtimeClass();

    // initWithData: the image in the data, or null when no format recognises the data, or
    // its header cannot be read, declares a width or height of zero or more than
    // kMaxPixelCount pixels. Null data gives null. Costs a header read, never a decode.
    static Strong<UIImage> initWithData(NSData* data);
    static Strong<UIImage> initWithData(const Strong<NSData>& data) {
        return initWithData(data.get());
    }

    // The size in pixels; zero for an image made by "init", which holds nothing.
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // The data object the image was made from (shared, not copied); null after "init".
    NSData* data() const { return data_.get(); }

    // pixels: the decoded image as RGBA8 rows, top to bottom, width() * 4 bytes each without
    // padding, alpha not premultiplied. Decoded on the first call and kept for the image's
    // life; empty when the body is truncated or corrupt or the memory cannot be had, and
    // then on every later call too (the data does not change).
    std::span<const std::uint8_t> pixels() const;

  private:
    Strong<NSData> data_;
    const uikit::internal::ImageCodec* codec_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    mutable std::once_flag decodeOnce_;
    mutable std::vector<std::uint8_t> pixels_;
};
