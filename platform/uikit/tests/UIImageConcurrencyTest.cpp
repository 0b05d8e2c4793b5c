/*
 * Eight threads call pixels() on one undecoded image, and equal data pointers show that they all
 * received the same buffer.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "ImageFixtures.h"
#include "uikit/UIImage.h"

namespace uikit::test {
namespace {

TEST(UIImageConcurrency, ThreadsAskingForPixelsAtOnceShareOneDecode) {
    constexpr int kThreads = 8;
    const Fixture& source = fixture("png-rgba");
    Strong<UIImage> image = UIImage::initWithData(NSData::make(source.bytes));
    ASSERT_TRUE(image);
    std::vector<const std::uint8_t*> seen(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Holds every thread until all eight have arrived, so the calls start together rather
            // than as each thread is created.
            start.arrive_and_wait();
            // Distinct elements of a presized vector, so no lock.
            seen[i] = image->pixels().data();
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::span<const std::uint8_t> pixels = image->pixels();
    ASSERT_EQ(Bytes(pixels.begin(), pixels.end()), source.pixels);
    for (const std::uint8_t* data : seen) EXPECT_EQ(data, pixels.data());
}

}  // namespace
}  // namespace uikit::test
