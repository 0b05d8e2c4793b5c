// Damaged copies of every valid image, run through creation and decoding. Under the address
// and undefined-behaviour sanitizers this shows that no decoder reads or writes outside its
// buffers; each copy is a buffer of its own exact size, so a read past its end is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ImageFixtures.h"
#include "uikit/UIImage.h"

namespace uikit::test {
namespace {

constexpr std::size_t kTruncationsPerImage = 40;
constexpr int kBitFlipsPerImage = 40;

// What any input must give: no image, or an image within the limits whose pixels are either
// all there or not at all.
void expectDefinedOutcome(const Bytes& bytes) {
    Strong<UIImage> image = UIImage::initWithData(NSData::make(bytes));
    if (!image) return;
    EXPECT_GT(image->width(), 0u);
    EXPECT_GT(image->height(), 0u);
    EXPECT_LE(std::uint64_t{image->width()} * image->height(), UIImage::kMaxPixelCount);
    const std::size_t length = image->pixels().size();
    EXPECT_TRUE(length == 0 || length == std::size_t{image->width()} * image->height() * 4)
        << length;
}

TEST(UIImageCorruption, TruncatedCopiesHaveADefinedOutcome) {
    for (const Fixture& fixture : validFixtures()) {
        const std::size_t step =
            std::max<std::size_t>(1, fixture.bytes.size() / kTruncationsPerImage);
        for (std::size_t length = 0; length < fixture.bytes.size(); length += step) {
            SCOPED_TRACE(fixture.name + " cut to " + std::to_string(length));
            expectDefinedOutcome(
                Bytes(fixture.bytes.begin(),
                      fixture.bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        }
    }
}

TEST(UIImageCorruption, CopiesWithAFlippedBitHaveADefinedOutcome) {
    std::mt19937 random(20240);
    for (const Fixture& fixture : validFixtures()) {
        std::uniform_int_distribution<std::size_t> position(0, fixture.bytes.size() * 8 - 1);
        for (int i = 0; i < kBitFlipsPerImage; ++i) {
            const std::size_t bit = position(random);
            SCOPED_TRACE(fixture.name + " with bit " + std::to_string(bit) + " flipped");
            Bytes damaged = fixture.bytes;
            damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            expectDefinedOutcome(damaged);
        }
    }
}

}  // namespace
}  // namespace uikit::test
