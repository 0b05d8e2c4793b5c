/*
 * Checks which files UNNotificationAttachment takes and with which error it turns the others down.
 * Each test puts real files under the device directory, wraps their paths in file URLs and calls
 * attachmentWithIdentifier. The first test drives a table of names and sizes through makeFile, the
 * second covers URLs with no regular file behind them, and the third covers what an accepted
 * attachment keeps. Only the name and the size vary between the files, since their content is a
 * single byte followed by zeros, or nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "foundation/DeviceDirectory.h"
#include "usernotifications/UNNotificationAttachment.h"

namespace {

// Being 64 bits wide, it makes products such as 50 * kMiB + 1 (52428801) 64-bit values too,
// matching Case::size without narrowing inside the braces.
constexpr std::uint64_t kMiB = 1024 * 1024;

// A file of that many bytes (sparse, so large ones cost nothing) in the device directory.
std::filesystem::path makeFile(const std::string& name, std::uint64_t size) {
    std::filesystem::path path = device::directory() / "attachments" / name;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is closed, and its byte written, before the resize on the
    // next line. Opening it also creates the file, which resize_file needs to exist. A size of 0
    // cuts the byte off again, which is how "empty.png" becomes truly empty.
    std::ofstream(path, std::ios::binary | std::ios::trunc).put('x');
    std::filesystem::resize_file(path, size);
    return path;
}

// One file and its expected outcome. The kind and type are compared only when the file is
// accepted, so refused rows leave them at their defaults.
struct Case {
    std::string name;
    std::uint64_t size;
    std::optional<std::int64_t> refusal;  // none: accepted
    UNNotificationAttachmentKind kind = UNNotificationAttachmentKind::image;
    std::string type = {};
};

TEST(UNNotificationAttachmentTest, KindsAndLimitsFollowTheFileExtension) {
    using enum UNNotificationAttachmentKind;
    // The pairs pin each limit to the byte: a jpg of 10485760 bytes passes and one of 10485761 is
    // refused. The two rows of 6 MiB show that the limit belongs to the kind, since that size is
    // fine for a png (10 MiB) but too much for an m4a (5 MiB). The rest cover upper case, a name
    // with two dots where the last one counts, and names that have no usable extension, such as a
    // file called just "jpg".
    const Case cases[] = {
        {"at-limit.jpg", 10 * kMiB, {}, image, "image/jpeg"},
        {"over-limit.jpg", 10 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.jpeg", 10 * kMiB, {}, image, "image/jpeg"},
        {"over-limit.jpeg", 10 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.png", 10 * kMiB, {}, image, "image/png"},
        {"over-limit.png", 10 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.gif", 10 * kMiB, {}, image, "image/gif"},
        {"over-limit.gif", 10 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.mp3", 5 * kMiB, {}, audio, "audio/mpeg"},
        {"over-limit.mp3", 5 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.m4a", 5 * kMiB, {}, audio, "audio/mp4"},
        {"over-limit.m4a", 5 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.wav", 5 * kMiB, {}, audio, "audio/wav"},
        {"over-limit.wav", 5 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.aif", 5 * kMiB, {}, audio, "audio/aiff"},
        {"over-limit.aif", 5 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.aiff", 5 * kMiB, {}, audio, "audio/aiff"},
        {"over-limit.aiff", 5 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.mp4", 50 * kMiB, {}, video, "video/mp4"},
        {"over-limit.mp4", 50 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.m4v", 50 * kMiB, {}, video, "video/x-m4v"},
        {"over-limit.m4v", 50 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.mpg", 50 * kMiB, {}, video, "video/mpeg"},
        {"over-limit.mpg", 50 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.mpeg", 50 * kMiB, {}, video, "video/mpeg"},
        {"over-limit.mpeg", 50 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"at-limit.avi", 50 * kMiB, {}, video, "video/x-msvideo"},
        {"over-limit.avi", 50 * kMiB + 1, UNErrorCodeAttachmentInvalidFileSize},
        {"audio-size-image.png", 6 * kMiB, {}, image, "image/png"},
        {"image-size-audio.m4a", 6 * kMiB, UNErrorCodeAttachmentInvalidFileSize},
        {"UPPER.JPG", 1000, {}, image, "image/jpeg"},
        {"download.tmp.jpg", 1000, {}, image, "image/jpeg"},
        {"empty.png", 0, UNErrorCodeAttachmentInvalidFileSize},
        {"unknown.webp", 1000, UNErrorCodeAttachmentUnrecognizedType},
        {"page.html", 1000, UNErrorCodeAttachmentUnrecognizedType},
        {"no-extension", 1000, UNErrorCodeAttachmentUnrecognizedType},
        {"dot-alone.", 1000, UNErrorCodeAttachmentUnrecognizedType},
        {"jpg", 1000, UNErrorCodeAttachmentUnrecognizedType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path = makeFile(c.name, c.size);
        Strong<NSURL> url = NSURL::fileURLWithPath(path.native());
        // Declared inside the loop so that an error left by one row can't satisfy the checks of
        // the next.
        Strong<NSError> error;
        auto attachment =
            UNNotificationAttachment::attachmentWithIdentifier("id", url.get(), nullptr, &error);
        // Tests whether a code is present, not its value, so a refusal code of 0 would still count
        // as a refusal.
        if (c.refusal) {
            EXPECT_FALSE(attachment);
            // Stops the test here, because the lines below dereference the error.
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), UNErrorDomain);
            EXPECT_EQ(error->code(), *c.refusal);
            // The error must name the refused file by its full path, not just carry a code.
            EXPECT_EQ(error->userInfo().at(NSFilePathErrorKey), PropertyValue(path.native()));
        } else {
            ASSERT_TRUE(attachment);
            EXPECT_FALSE(error);
            EXPECT_EQ(attachment->identifier(), "id");
            // The attachment still points at the path it was given.
            EXPECT_EQ(attachment->URL()->path(), path.native());
            EXPECT_EQ(attachment->kind(), c.kind);
            EXPECT_EQ(attachment->type(), c.type);
        }
        // Does not throw when the file is already gone, so it holds for accepted and refused rows
        // alike.
        std::filesystem::remove(path);
    }
}

TEST(UNNotificationAttachmentTest, NoReadableFileIsAnInvalidURL) {
    // The folder carries an image extension on purpose: its name alone would pass the type check,
    // so the refusal has to come from its being a directory. "missing.png" works the same way.
    const std::filesystem::path folder = device::directory() / "folder.png";
    std::filesystem::create_directories(folder);
    struct UrlCase {
        std::string label;
        Strong<NSURL> url;
    };
    // The last row hands over a null URL, which must give the same error as the others and not a
    // crash.
    const UrlCase cases[] = {
        {"missing file", NSURL::fileURLWithPath((device::directory() / "missing.png").native())},
        {"a directory", NSURL::fileURLWithPath(folder.native())},
        {"not a file URL", NSURL::URLWithString("https://example.com/image.png")},
        {"no URL", nullptr},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.label);
        Strong<NSError> error;
        EXPECT_FALSE(
            UNNotificationAttachment::attachmentWithIdentifier("", c.url.get(), nullptr, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), UNErrorCodeAttachmentInvalidURL);
        EXPECT_EQ(error->localizedDescription(), "Invalid attachment file URL");
    }
}

TEST(UNNotificationAttachmentTest, KeepsAnEmptyIdentifierAndTheOptions) {
    std::filesystem::path path = makeFile("kept.gif", 10);
    Strong<NSURL> url = NSURL::fileURLWithPath(path.native());
    // The options are compared by pointer below, so the attachment must hold this very dictionary
    // and not an equal copy. The call also leaves out the error argument, which is therefore
    // optional.
    auto options = NSDictionary::make({{"hint", "value"}});
    auto attachment =
        UNNotificationAttachment::attachmentWithIdentifier("", url.get(), options.get());
    ASSERT_TRUE(attachment);
    // An empty identifier comes back empty; no generated one takes its place.
    EXPECT_EQ(attachment->identifier(), "");
    EXPECT_EQ(attachment->options(), options.get());
}

}  // namespace
