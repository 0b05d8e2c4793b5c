#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace {

struct Item {
    std::string key, type, value;

    Item(std::string key, std::string type, std::string value)
        : key(std::move(key)), type(std::move(type)), value(std::move(value)) {}
    explicit Item(Decoder& decoder) {
        auto container = decoder.container();
        key = container.decode<std::string>("key");
        type = container.decode<std::string>("type");
        value = container.decode<std::string>("value");
    }
    void encode(Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("key", key);
        container.encode("type", type);
        container.encode("value", value);
    }
    bool operator==(const Item&) const = default;
};

struct Request {
    std::vector<Item> items;

    explicit Request(std::vector<Item> items) : items(std::move(items)) {}
    explicit Request(Decoder& decoder)
        : items(decoder.container().decode<std::vector<Item>>("items")) {}
    void encode(Encoder& encoder) const { encoder.container().encode("items", items); }
};

enum class Flavour { plain, spicy };

struct Counters {
    std::int32_t small;
    std::uint8_t tiny;
    bool flag;

    explicit Counters(Decoder& decoder) {
        auto container = decoder.container();
        small = container.decode<std::int32_t>("small");
        tiny = container.decode<std::uint8_t>("tiny");
        flag = container.decode<bool>("flag");
    }
};

}  // namespace

// An enumeration with text raw values: one JSON string.
template <>
struct CodingTraits<Flavour> {
    static void encode(Encoder& encoder, Flavour flavour) {
        encoder.singleValueContainer().encodeString(flavour == Flavour::plain ? "plain" : "spicy");
    }
    static Flavour decode(Decoder& decoder) {
        auto container = decoder.singleValueContainer();
        std::string raw = container.decodeString();
        if (raw == "plain") return Flavour::plain;
        if (raw == "spicy") return Flavour::spicy;
        throw DecodingError(DecodingError::Kind::dataCorrupted, container.codingPath(),
                            "Not a flavour: " + raw);
    }
};

namespace {

using Kind = DecodingError::Kind;

template <class T>
std::optional<DecodingError> decodingError(const std::string& text) {
    try {
        JSONDecoder().decode<T>(text);
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(JSONCoderTest, WritesMembersInRecordOrderWithoutWhitespace) {
    EXPECT_EQ(JSONEncoder().encode(Item("k", "String", "v")),
              R"({"key":"k","type":"String","value":"v"})");
    EXPECT_EQ(JSONEncoder().encode(Request({})), R"({"items":[]})");
    EXPECT_EQ(JSONEncoder().encode(std::vector<Flavour>{Flavour::spicy, Flavour::plain}),
              R"(["spicy","plain"])");
}

TEST(JSONCoderTest, EscapesControlCharactersAndRoundTripsEveryText) {
    struct Case {
        std::string text;
        std::string written;  // the JSON string as written
    };
    const Case cases[] = {
        {"", R"("")"},
        {"quote \" backslash \\ solidus /", R"("quote \" backslash \\ solidus /")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string json = JSONEncoder().encode(Item(c.text, "String", c.text));
        EXPECT_EQ(json,
                  R"({"key":)" + c.written + R"(,"type":"String","value":)" + c.written + "}");
        EXPECT_EQ(JSONDecoder().decode<Item>(json), Item(c.text, "String", c.text));
    }
}

TEST(JSONCoderTest, ReadsMembersByExactNameInAnyOrderIgnoringOthers) {
    EXPECT_EQ(JSONDecoder().decode<Item>(
                  R"({"Key":"no","value":"v","extra":[1,{}],"type":"Bool","key":"k"})"),
              Item("k", "Bool", "v"));
    const std::vector<std::uint8_t> bytes{'{', '"', 'i', 't', 'e', 'm',
                                          's', '"', ':', '[', ']', '}'};
    EXPECT_TRUE(JSONDecoder().decode<Request>(std::span<const std::uint8_t>(bytes)).items.empty());
}

TEST(JSONCoderTest, FailsWithTheKindOfTheFirstFault) {
    struct Case {
        const char* text;
        Kind kind;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {R"({"type":"String","value":"v"})", Kind::keyNotFound, {}},
        {R"({"KEY":"k","type":"String","value":"v"})", Kind::keyNotFound, {}},
        {R"({"key":null,"type":"String","value":"v"})", Kind::valueNotFound, {"key"}},
        {R"({"key":"k","type":"String","value":42})", Kind::typeMismatch, {"value"}},
        {R"({"key":"k","type":"String","value":true})", Kind::typeMismatch, {"value"}},
        {R"({"key":["k"],"type":"String","value":"v"})", Kind::typeMismatch, {"key"}},
        {R"({"key":1,"type":null,"value":"v"})", Kind::typeMismatch, {"key"}},
        {R"(["k","String","v"])", Kind::typeMismatch, {}},
        {"null", Kind::valueNotFound, {}},
        {"", Kind::dataCorrupted, {}},
        {"   ", Kind::dataCorrupted, {}},
        {R"({"key":"k")", Kind::dataCorrupted, {}},
        {R"({"key":"k","type":"String","value":"v"} trailing)", Kind::dataCorrupted, {}},
        {"{\"key\":\"\xFF\",\"type\":\"String\",\"value\":\"v\"}", Kind::dataCorrupted, {}},
        {"{\"key\":\"\xED\xA0\x80\",\"type\":\"String\",\"value\":\"v\"}", Kind::dataCorrupted, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<DecodingError> error = decodingError<Item>(c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind) << error->what();
        EXPECT_EQ(error->codingPath(), c.path);
    }
}

TEST(JSONCoderTest, ListsAreReadWholeOrNotAtAll) {
    const std::string good = R"({"key":"a","type":"String","value":"1"})";
    const Request request =
        JSONDecoder().decode<Request>(R"({"items":[)" + good + "," + good + R"(]})");
    EXPECT_EQ(request.items, (std::vector<Item>{{"a", "String", "1"}, {"a", "String", "1"}}));

    struct Case {
        std::string text;
        Kind kind;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {R"({"items":[)" + good + R"(,{"key":"b","type":"Int","value":2},)" + good + "]}",
         Kind::typeMismatch,
         {"items", "Index 1", "value"}},
        {R"({"items":[)" + good + ",null]}", Kind::valueNotFound, {"items", "Index 1"}},
        {R"({"items":null})", Kind::valueNotFound, {"items"}},
        {R"({"items":)" + good + "}", Kind::typeMismatch, {"items"}},
        {R"({"Items":[]})", Kind::keyNotFound, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<DecodingError> error = decodingError<Request>(c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind) << error->what();
        EXPECT_EQ(error->codingPath(), c.path);
    }
    std::optional<DecodingError> error =
        decodingError<std::vector<std::string>>(R"(["a","b",null,"c"])");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::valueNotFound);
}

TEST(JSONCoderTest, DeeplyNestedInputFailsCleanly) {
    const std::size_t depth = 200000;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(decodingError<Request>(nested).value().kind(), Kind::typeMismatch);
    EXPECT_EQ(decodingError<Request>(std::string(depth, '[')).value().kind(), Kind::dataCorrupted);
}

TEST(JSONCoderTest, RoundTripsNestedListsAndSharedRecords) {
    const Request request({{"a", "String", "x"}, {"", "Bool", "true"}, {"a", "String", "x"}});
    const std::string json = JSONEncoder().encode(request);
    EXPECT_EQ(JSONDecoder().decode<Request>(json).items, request.items);

    using Shared = std::vector<std::shared_ptr<const Item>>;
    const Shared shared{std::make_shared<const Item>("k", "Int", "7")};
    const std::string sharedJson = JSONEncoder().encode(shared);
    EXPECT_EQ(sharedJson, R"([{"key":"k","type":"Int","value":"7"}])");
    const Shared back = JSONDecoder().decode<Shared>(sharedJson);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(*back[0], *shared[0]);
}

TEST(JSONCoderTest, EnumerationIsOneStringOfItsRawValue) {
    EXPECT_EQ(JSONEncoder().encode(Flavour::spicy), R"("spicy")");
    EXPECT_EQ(JSONDecoder().decode<Flavour>(R"("plain")"), Flavour::plain);
    EXPECT_EQ(decodingError<Flavour>(R"("Plain")").value().kind(), Kind::dataCorrupted);
    EXPECT_EQ(decodingError<Flavour>("0").value().kind(), Kind::typeMismatch);
}

TEST(JSONCoderTest, IntegersAndBooleansAreReadOnlyFromTheirOwnKind) {
    const Counters counters =
        JSONDecoder().decode<Counters>(R"({"small":-2147483648,"tiny":255,"flag":false})");
    EXPECT_EQ(counters.small, INT32_MIN);
    EXPECT_EQ(counters.tiny, 255);
    EXPECT_FALSE(counters.flag);

    const std::pair<const char*, Kind> cases[] = {
        {R"({"small":2147483648,"tiny":1,"flag":true})", Kind::dataCorrupted},
        {R"({"small":1,"tiny":-1,"flag":true})", Kind::dataCorrupted},
        {R"({"small":1,"tiny":256,"flag":true})", Kind::dataCorrupted},
        {R"({"small":1.5,"tiny":1,"flag":true})", Kind::typeMismatch},
        {R"({"small":"1","tiny":1,"flag":true})", Kind::typeMismatch},
        {R"({"small":1,"tiny":1,"flag":1})", Kind::typeMismatch},
        {R"({"small":1,"tiny":1,"flag":"true"})", Kind::typeMismatch},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text);
        std::optional<DecodingError> error = decodingError<Counters>(text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), kind) << error->what();
    }
}

TEST(JSONCoderTest, TextThatIsNotUTF8CannotBeWritten) {
    try {
        JSONEncoder().encode(Request({{"k", "String", "ok"}, {"k", "String", "bad \xC3"}}));
        FAIL() << "no error";
    } catch (const EncodingError& error) {
        EXPECT_EQ(error.kind(), EncodingError::Kind::invalidValue);
        EXPECT_EQ(error.codingPath(), (std::vector<std::string>{"items", "Index 1", "value"}));
    }
}

}  // namespace
