/*
 * Checks how NSURL splits text into components, which text it refuses, and how it builds file URLs
 * and extends a path. The tables pair each input with the expected result, and SCOPED_TRACE names
 * the failing entry. Across the tests absoluteString() is the escaped form and path() the decoded
 * one, so a path given to fileURLWithPath() has to come back unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/Description.h"
#include "foundation/NSURL.h"

namespace {

using Part = std::optional<std::string>;

struct ParseCase {
    std::string text;
    Part scheme;
    Part host;
    // Not optional, unlike the others: a URL without a path has an empty one.
    std::string path;
    Part query;
    Part fragment;
};

TEST(NSURLTest, ReadsTheComponentsOfTheTextAsGiven) {
    // Only the path is decoded: "/tmp/a%20b%25c" gives "/tmp/a b%c", while the query keeps its
    // "%41". The host comes without user, port or the brackets of an IPv6 address.
    const ParseCase cases[] = {
        {"tweakport://", "tweakport", {}, "", {}, {}},
        {"https://example.com/a/b?x=1&y=%41#top", "https", "example.com", "/a/b", "x=1&y=%41",
         "top"},
        {"http://user@host:8080/p", "http", "host", "/p", {}, {}},
        {"http://[::1]:80/p", "http", "::1", "/p", {}, {}},
        {"file:///tmp/a%20b%25c", "file", {}, "/tmp/a b%c", {}, {}},
        {"mailto:someone@example.com", "mailto", {}, "someone@example.com", {}, {}},
        {"relative/path", {}, {}, "relative/path", {}, {}},
        {"/absolute?q", {}, {}, "/absolute", "q", {}},
        {"?only=query", {}, {}, "", "only=query", {}},
        {"#only-fragment", {}, {}, "", {}, "only-fragment"},
        {"//host.example/x", {}, "host.example", "/x", {}, {}},
        {"https://h/p?#", "https", "h", "/p", "", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Strong<NSURL> url = NSURL::URLWithString(c.text);
        ASSERT_TRUE(url);
        // The text is kept exactly as given, without normalising or escaping it again.
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
}

TEST(NSURLTest, TextThatIsNoURLGivesNone) {
    // Among the refused texts are raw blanks and non-ASCII bytes, escapes that are cut short or
    // not hexadecimal, a second "#", a port that is not a number and a scheme that starts with a
    // digit. Nothing is repaired by escaping it.
    const char* const texts[] = {"",
                                 " ",
                                 "http://a b",
                                 "https://h/caf\xC3\xA9",
                                 "http://h/%zz",
                                 "a%2",
                                 "http://h/<x>",
                                 "http://h/{",
                                 "http://h/\"q\"",
                                 "http://h/a|b",
                                 "http://h/a\\b",
                                 "http://h/\t",
                                 "http://h/a#b#c",
                                 "http://h:port/",
                                 "1http://x",
                                 "tweak port://"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(NSURL::URLWithString(text));
    }
    EXPECT_FALSE(NSURL::URLWithString(std::string("http://h/\0x", 11)));
}

TEST(NSURLTest, IsARuntimeObjectDescribedByItsAbsoluteString) {
    Strong<NSURL> url = NSURL::URLWithString("https://example.com/?q=100%25");
    ASSERT_TRUE(url);
    EXPECT_EQ(object_getClass(url.get()), NSClassFromString("NSURL"));
    EXPECT_EQ(describe(url), "https://example.com/?q=100%25");
}

TEST(NSURLTest, FileURLEscapesItsPathAndGivesItBack) {
    // Holds the characters that would change meaning if left raw: "%" would start an escape, "?" a
    // query and "#" a fragment. The two bytes of the accented letter are escaped one by one, as
    // %C3%A9.
    const std::string path = "/tmp/a b/100%/caf\xC3\xA9?#.jpg";
    Strong<NSURL> url = NSURL::fileURLWithPath(path);
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->isFileURL());
    EXPECT_EQ(url->absoluteString(), "file:///tmp/a%20b/100%25/caf%C3%A9%3F%23.jpg");
    EXPECT_EQ(url->path(), path);
    EXPECT_FALSE(url->query());
    EXPECT_FALSE(url->fragment());
    EXPECT_FALSE(NSURL::URLWithString("https://h/x")->isFileURL());
}

TEST(NSURLTest, RelativeFilePathIsTakenFromTheCurrentDirectory) {
    Strong<NSURL> url = NSURL::fileURLWithPath("some/file.txt");
    ASSERT_TRUE(url);
    // The path is made absolute with the directory that is current when the test runs.
    EXPECT_EQ(url->path(), (std::filesystem::current_path() / "some/file.txt").string());
}

TEST(NSURLTest, AppendingToThePathKeepsEverythingElse) {
    struct Case {
        Strong<NSURL> url;
        const char* text;
        const char* absolute;
        const char* path;
    };
    const Case cases[] = {
        {NSURL::fileURLWithPath("/tmp/download"), ".jpg", "file:///tmp/download.jpg",
         "/tmp/download.jpg"},
        {NSURL::fileURLWithPath("/tmp/download"), ".", "file:///tmp/download.", "/tmp/download."},
        {NSURL::URLWithString("https://h/p?q=1#f"), ".mp4", "https://h/p.mp4?q=1#f", "/p.mp4"},
        {NSURL::URLWithString("https://h/p"), " %", "https://h/p%20%25", "/p %"},
        // Appended text never becomes a host, a scheme or an authority.
        {NSURL::URLWithString("tweakport://"), "x", "tweakport:///x", "/x"},
        {NSURL::URLWithString("rel"), ":b", "rel%3Ab", "rel:b"},
        {NSURL::URLWithString("/"), "/x", "/%2Fx", "//x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absolute);
        Strong<NSURL> joined = c.url->URLByAppendingToPath(c.text);
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->absoluteString(), c.absolute);
        EXPECT_EQ(joined->path(), c.path);
        // Compared with the URL that was extended, so an absent scheme or host has to stay absent.
        EXPECT_EQ(joined->scheme(), c.url->scheme());
        EXPECT_EQ(joined->host(), c.url->host());
    }
}

}  // namespace
