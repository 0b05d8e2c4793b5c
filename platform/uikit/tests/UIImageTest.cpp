/*
 * Checks UIImage from creation through decoding, against fixtures with known pixels and against
 * hand-made headers. Creation needs only a complete header and refuses data without one, while
 * damage in the body shows up later as empty pixels. The ValidImage tests run once for each
 * fixture name; the plain tests cover refused data, the size limit, corruption and the runtime
 * class. Pixel comparisons answer with text, so an empty string means a match.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "ImageFixtures.h"
#include "uikit/UIImage.h"

namespace uikit::test {
namespace {

Strong<UIImage> imageOf(const Bytes& bytes) { return UIImage::initWithData(NSData::make(bytes)); }

// The length must not exceed the size, since the end iterator is not clamped.
Bytes prefix(const Bytes& bytes, std::size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// The first pixel channel that differs by more than the tolerance, as text; empty when none.
std::string firstMismatch(std::span<const std::uint8_t> actual, const Fixture& expected) {
    // Sizes are compared first because the loop uses one index for both buffers; a failed decode,
    // being empty, is reported here as size 0.
    if (actual.size() != expected.pixels.size()) {
        return "size " + std::to_string(actual.size()) +
               " != " + std::to_string(expected.pixels.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(int(actual[i]) - int(expected.pixels[i])) > expected.tolerance) {
            // Four bytes make a pixel: with a width of 16, index 70 is pixel 17, reported as (1,
            // 1) channel 2.
            const std::size_t pixel = i / 4;
            return "pixel (" + std::to_string(pixel % expected.width) + ", " +
                   std::to_string(pixel / expected.width) + ") channel " + std::to_string(i % 4) +
                   ": " + std::to_string(actual[i]) + " != " + std::to_string(expected.pixels[i]);
        }
    }
    return {};
}

// The parameter is a fixture's name, so it can also label the test. Tests call this->image()
// because their local variable named image hides the method.
class ValidImage : public testing::TestWithParam<std::string> {
  protected:
    const Fixture& image() const { return fixture(GetParam()); }
};

TEST_P(ValidImage, SizeComesFromTheHeader) {
    Strong<UIImage> image = imageOf(this->image().bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), this->image().width);
    EXPECT_EQ(image->height(), this->image().height);
}

TEST_P(ValidImage, PixelsAreTheEncodedOnes) {
    Strong<UIImage> image = imageOf(this->image().bytes);
    ASSERT_TRUE(image);
    const std::span<const std::uint8_t> pixels = image->pixels();
    EXPECT_EQ(firstMismatch(pixels, this->image()), "");
    EXPECT_EQ(image->pixels().data(), pixels.data()) << "decoded once, then kept";
}

TEST_P(ValidImage, ATruncatedBodyStillMakesAnImageWhosePixelsFail) {
    // The shortest prefix that makes an image holds the header; cut halfway through the rest.
    const Bytes& bytes = this->image().bytes;
    // Tries each length from zero without asking for pixels. If 33 of 133 bytes were enough, the
    // cut below would fall at 83, past the header and short of the end.
    std::size_t header = 0;
    while (header < bytes.size() && !imageOf(prefix(bytes, header))) ++header;
    // If no shorter prefix made an image, the loop would stop at the full size and leave no body
    // to cut.
    ASSERT_LT(header, bytes.size());
    Strong<UIImage> image = imageOf(prefix(bytes, header + (bytes.size() - header) / 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), this->image().width);
    EXPECT_EQ(image->height(), this->image().height);
    EXPECT_TRUE(image->pixels().empty());
    // Asked again because a failed decode must stay a failure on later calls.
    EXPECT_TRUE(image->pixels().empty());
}

TEST_P(ValidImage, KeepsTheDataObjectItself) {
    Strong<NSData> data = NSData::make(this->image().bytes);
    const std::uint8_t* bytes = data->bytes().data();
    Strong<UIImage> image = UIImage::initWithData(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->data(), data.get());
    // Drops the test's own reference, so the bytes read below depend on the one the image holds;
    // the unchanged address shows that they were not copied.
    data = nullptr;
    EXPECT_EQ(image->data()->bytes().data(), bytes);
    EXPECT_EQ(firstMismatch(image->pixels(), this->image()), "") << "the image holds the data";
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const Fixture& fixture : validFixtures()) names.push_back(fixture.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Formats, ValidImage, testing::ValuesIn(fixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so png-rgba becomes png_rgba.
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

TEST(UIImage, NoImageFromDataThatIsNoImage) {
    const Bytes text = [] {
        constexpr std::string_view kText = "This is plain text, not an image.";
        return Bytes(kText.begin(), kText.end());
    }();
    const Bytes png = fixture("png-rgba").bytes;
    // A PNG signature takes 8 bytes, the IHDR length and type 8 more, its data 13 and its CRC 4.
    // So the cut at 24 falls just after the height, and the one at 29 just before the CRC.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", text},
        {"PNG signature only", prefix(png, 8)},
        {"PNG cut inside IHDR", prefix(png, 24)},
        {"PNG without the IHDR CRC", prefix(png, 29)},
        {"PNG with a bad IHDR CRC",
         [&] {
             Bytes bad = png;
             // Byte 30 lies in the CRC at 29 to 32, so the header fields stay intact and only the
             // checksum is wrong.
             bad[30] ^= 0x01;
             return bad;
         }()},
        {"JPEG cut inside its tables", prefix(fixture("jpeg-colour").bytes, 40)},
        {"GIF signature only", {'G', 'I', 'F', '8', '9', 'a'}},
        {"GIF cut inside its colour table", prefix(fixture("gif").bytes, 20)},
        {"WebP container only", prefix(fixture("webp-lossless").bytes, 12)},
        {"PNG of width 0", pngHeader(0, 5)},
        {"PNG of height 0", pngHeader(5, 0)},
        {"JPEG of height 0", withJpegSize(fixture("jpeg-colour").bytes, 16, 0)},
        {"GIF of width 0", gifHeader(0, 5)},
        {"GIF of height 0", gifHeader(5, 0)},
        {"WebP of width 0", lossyWebpWithWidth(0)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_FALSE(imageOf(testCase.bytes));
    }
    EXPECT_FALSE(UIImage::initWithData(static_cast<NSData*>(nullptr)));
}

// The limit is inclusive: 10000 x 10000 is exactly 100,000,000 pixels and passes, while one more
// row gives 100,010,000 and is refused. Only creation is tested, so the small JPEG can claim a
// size that its body does not have.
TEST(UIImage, HeadersOverOneHundredMegapixelsAreRefused) {
    const Bytes jpeg = fixture("jpeg-colour").bytes;
    const struct {
        const char* name;
        Bytes bytes;
        std::uint32_t width;
        std::uint32_t height;
        bool accepted;
    } cases[] = {
        {"PNG at the limit", pngHeader(10000, 10000), 10000, 10000, true},
        {"PNG one row over", pngHeader(10000, 10001), 10000, 10001, false},
        {"PNG 20000x20000", pngHeader(20000, 20000), 20000, 20000, false},
        {"JPEG at the limit", withJpegSize(jpeg, 10000, 10000), 10000, 10000, true},
        {"JPEG 20000x20000", withJpegSize(jpeg, 20000, 20000), 20000, 20000, false},
        {"GIF at the limit", gifHeader(10000, 10000), 10000, 10000, true},
        {"GIF 20000x5001", gifHeader(20000, 5001), 20000, 5001, false},
        {"GIF 65535x65535", gifHeader(65535, 65535), 65535, 65535, false},
        {"WebP at the limit", animatedWebpHeader(10000, 10000), 10000, 10000, true},
        {"WebP 16384x16384", animatedWebpHeader(16384, 16384), 16384, 16384, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Strong<UIImage> image = imageOf(testCase.bytes);
        ASSERT_EQ(bool(image), testCase.accepted);
        if (image) {
            EXPECT_EQ(image->width(), testCase.width);
            EXPECT_EQ(image->height(), testCase.height);
        }
    }
}

TEST(UIImage, AHeaderWithoutABodyMakesAnImageWhosePixelsFail) {
    Strong<UIImage> image = imageOf(animatedWebpHeader(3, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3u);
    EXPECT_EQ(image->height(), 2u);
    EXPECT_TRUE(image->pixels().empty());
}

TEST(UIImage, CorruptImageDataFailsToDecode) {
    // A byte in the middle of the compressed image data, which its checksums cover.
    Bytes png = fixture("png-rgba").bytes;
    // XOR with a single bit always changes the byte. The damage lies beyond the header, so
    // creation still succeeds.
    png[png.size() / 2] ^= 0x40;
    Strong<UIImage> image = imageOf(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->pixels().empty());
}

TEST(UIImage, IsTheRuntimeClassUIImage) {
    const Class cls = UIImage::runtimeClass();
    EXPECT_STREQ(class_getName(cls), "UIImage");
    EXPECT_EQ(NSClassFromString("UIImage"), cls);
    EXPECT_EQ(class_getSuperclass(cls), NSObjectClass());
    Strong<UIImage> image = imageOf(fixture("gif").bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(object_getClass(image.get()), cls);
}

// Made through the runtime without initWithData, the object has no data, and each accessor must
// still answer with zero, null or empty.
TEST(UIImage, AnImageMadeByInitHoldsNothing) {
    Strong<UIImage> image = newObject<UIImage>(UIImage::runtimeClass());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 0u);
    EXPECT_EQ(image->height(), 0u);
    EXPECT_EQ(image->data(), nullptr);
    EXPECT_TRUE(image->pixels().empty());
}

}  // namespace
}  // namespace uikit::test
