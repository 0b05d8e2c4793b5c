/*
 * Checks the plist functions that turn a PropertyValue into XML or binary bytes and back, read and
 * write them as files, and convert JSON. everyKind() supplies the nested sample for the round
 * trips, and its encoded forms are also cut in half to get broken input. Refusals are expected as
 * plist::Error, whereas a file that does not exist is not an error and reads as nullopt.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/PropertyList.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

using Dictionary = PropertyValue::Dictionary;
using Array = PropertyValue::Array;
using std::chrono::microseconds;
using std::chrono::seconds;

// The second argument adds a part finer than a second, which the tests use to see how much of it
// each format keeps.
PropertyValue::Date dateAt(seconds sinceUnix, microseconds extra = {}) {
    return PropertyValue::Date(sinceUnix + extra);
}

// One value of every kind a property list holds, nested.
PropertyValue everyKind() {
    // Includes both ends of the 64-bit integer range, a real with a whole value that must not come
    // back as an integer, bytes that are not text, and empty containers. The characters "<&>"
    // would break XML if they were not escaped.
    return Dictionary{
        {"text", "caf\xc3\xa9 <&>"},
        {"empty", ""},
        {"integers",
         Array{std::int64_t{0}, std::int64_t{-5}, std::numeric_limits<std::int64_t>::max(),
               std::numeric_limits<std::int64_t>::min()}},
        {"reals", Array{0.1, -2.5e300, 1.0}},
        {"flags", Array{true, false}},
        {"dates", Array{dateAt(seconds(978307200)), dateAt(seconds(631152000)),
                        dateAt(seconds(3000000000))}},
        {"data", PropertyValue::Data{0x00, 0xff, 0x10}},
        {"nested", Dictionary{{"list", Array{Dictionary{}, Array{}, "x"}}}},
    };
}

// Gives bare names in whatever order the directory yields them, so callers compare a single name
// or just the count.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files.push_back(entry.path().filename());
    return files;
}

TEST(PropertyListTest, EveryKindRoundTripsThroughBothForms) {
    for (plist::Format format : {plist::Format::xml, plist::Format::binary}) {
        SCOPED_TRACE(format == plist::Format::xml ? "xml" : "binary");
        EXPECT_EQ(plist::decode(plist::encode(everyKind(), format)), everyKind());
        // The top level need not be a dictionary: a lone text, number or flag is a complete
        // property list too.
        for (const PropertyValue& scalar :
             {PropertyValue("top"), PropertyValue(7), PropertyValue(false)})
            EXPECT_EQ(plist::decode(plist::encode(scalar, format)), scalar);
    }
}

TEST(PropertyListTest, DatesKeepMillisecondsInBinaryAndSecondsInXml) {
    // Each pair is the date encoded and the date binary gives back. Microseconds are cut off and
    // not rounded: 999999 becomes 999000. The second just before 978307200 is special, as
    // 978307199 s plus 1000 µs loses its millisecond while 978307198 and 978307200 keep theirs.
    const std::pair<PropertyValue::Date, PropertyValue::Date> cases[] = {
        {dateAt(seconds(1700000000), microseconds(250001)),
         dateAt(seconds(1700000000), microseconds(250000))},
        {dateAt(seconds(1700000000), microseconds(999999)),
         dateAt(seconds(1700000000), microseconds(999000))},
        {dateAt(seconds(900000000), microseconds(750000)),
         dateAt(seconds(900000000), microseconds(750000))},
        {dateAt(seconds(978307198), microseconds(1000)),
         dateAt(seconds(978307198), microseconds(1000))},
        {dateAt(seconds(978307199), microseconds(1000)), dateAt(seconds(978307199))},
        {dateAt(seconds(978307200), microseconds(1000)),
         dateAt(seconds(978307200), microseconds(1000))},
        {dateAt(seconds(-1), microseconds(1)), dateAt(seconds(-1))},
    };
    for (const auto& [date, kept] : cases) {
        SCOPED_TRACE(date.time_since_epoch().count());
        EXPECT_EQ(plist::decode(plist::encode(date, plist::Format::binary)), PropertyValue(kept));
        // floor rounds towards the past, which matters before 1970: one microsecond after -1 s is
        // -0.999999 s and becomes -1 s, where plain truncation would give 0.
        EXPECT_EQ(plist::decode(plist::encode(date, plist::Format::xml)),
                  PropertyValue(std::chrono::floor<seconds>(date)));
    }
}

TEST(PropertyListTest, ValuesAPropertyListCannotHoldAreRefused) {
    // The explicit string lengths keep the NUL inside the text and the key. The date lies 2^31
    // seconds after 978307200, at 3125790848, and is refused, whereas the 3000000000 in
    // everyKind() is below that limit and passes.
    const std::pair<const char*, PropertyValue> cases[] = {
        {"null", PropertyValue::Null{}},
        {"null inside", Dictionary{{"a", Array{1, PropertyValue::Null{}}}}},
        {"NUL in a text", std::string("a\0b", 3)},
        {"NUL in a key", Dictionary{{std::string("k\0", 2), 1}}},
        {"date past 2069", dateAt(seconds(978307200) + seconds(std::int64_t{1} << 31))},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(plist::encode(value, plist::Format::binary), plist::Error);
    }
}

TEST(PropertyListTest, BytesThatAreNoPropertyListAreRefused) {
    std::string binary = plist::encode(everyKind(), plist::Format::binary);
    std::string xml = plist::encode(everyKind(), plist::Format::xml);
    // Half of a valid encoding has a correct beginning, so these cases show that decoding notices
    // a missing end and does not stop at the header.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello"},
        {"truncated binary", binary.substr(0, binary.size() / 2)},
        {"truncated xml", xml.substr(0, xml.size() / 2)},
        {"binary header only", "bplist00"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(plist::decode(bytes), plist::Error);
    }
}

TEST(PropertyListTest, FilesAreReplacedWholeAndLeaveNothingBehind) {
    ScopedDeviceDirectory scratch;
    const std::filesystem::path file = scratch.path() / "sub" / "values.plist";
    // A file that is not there gives nullopt, so callers can tell "nothing stored yet" from a
    // broken file.
    EXPECT_EQ(plist::readFile(file), std::nullopt);

    // The "sub" directory does not exist yet; writing creates it.
    plist::writeFile(file, everyKind(), plist::Format::binary);
    EXPECT_EQ(plist::readFile(file), everyKind());
    // Goes over the binary file with XML. readFile is not told the format and has to recognise it
    // from the content.
    plist::writeFile(file, Dictionary{{"k", "v"}}, plist::Format::xml);
    EXPECT_EQ(plist::readFile(file), PropertyValue(Dictionary{{"k", "v"}}));
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<std::filesystem::path>{"values.plist"});

    // Failures leave the old file as it was, and no temporary file.
    EXPECT_THROW(plist::writeFile(file, PropertyValue::Null{}, plist::Format::xml), plist::Error);
    // Makes "taken" a directory that is not empty, so a file cannot take its place and the write
    // has to fail at its target.
    std::filesystem::create_directories(file.parent_path() / "taken" / "full");
    EXPECT_THROW(plist::writeFile(file.parent_path() / "taken", Dictionary{}, plist::Format::xml),
                 plist::Error);
    EXPECT_EQ(plist::readFile(file), PropertyValue(Dictionary{{"k", "v"}}));
    // The two entries are values.plist and the directory "taken"; a leftover temporary file would
    // be a third.
    EXPECT_EQ(filesIn(file.parent_path()).size(), 2u);
}

TEST(PropertyListTest, UnreadableFilesAreErrorsNotAbsence) {
    ScopedDeviceDirectory scratch;
    const std::filesystem::path file = scratch.path() / "broken.plist";
    std::ofstream(file) << "<plist><dict><key>a";
    EXPECT_THROW(plist::readFile(file), plist::Error);
    // The path exists but is a directory, so this counts as an error and not as a missing file.
    EXPECT_THROW(plist::readFile(scratch.path()), plist::Error);
}

TEST(PropertyListTest, JsonBecomesPropertyValues) {
    // The unsigned 18446744073709551615 does not fit a signed 64-bit integer and becomes a real. A
    // JSON null is kept as Null here, although encoding such a value as a property list is
    // refused.
    EXPECT_EQ(
        plist::decodeJson(
            R"({"s":"t","i":-3,"u":18446744073709551615,"r":0.5,"b":true,"n":null,"a":[1,{}]})"),
        PropertyValue(Dictionary{{"s", "t"},
                                 {"i", -3},
                                 {"u", 18446744073709551615.0},
                                 {"r", 0.5},
                                 {"b", true},
                                 {"n", PropertyValue::Null{}},
                                 {"a", Array{1, Dictionary{}}}}));
    // Covers empty and unfinished input, a missing value, a trailing comma and a byte that is not
    // valid UTF-8.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "\"\xff\""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(plist::decodeJson(bad), plist::Error);
    }
    // The brackets balance, so the syntax is correct and the nesting of 100000 levels is what gets
    // refused. The refusal has to be an exception and not an exhausted stack.
    EXPECT_THROW(plist::decodeJson(std::string(100000, '[') + std::string(100000, ']')),
                 plist::Error);
}

}  // namespace
