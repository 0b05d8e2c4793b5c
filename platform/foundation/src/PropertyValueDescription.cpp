#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "foundation/Description.h"
#include "foundation/NSData.h"
#include "foundation/PropertyValue.h"

namespace {

constexpr std::string_view kIndent = "    ";

void appendIndent(std::string& out, int level) {
    for (int i = 0; i < level; ++i) out += kIndent;
}

bool isBareCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_$./:-").find(c) != std::string_view::npos;
}

// A text inside a collection: bare when it cannot be misread, else quoted and escaped so
// that the description stays on its lines whatever the text holds.
void appendText(std::string& out, const std::string& text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), isBareCharacter)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    out += fmt::format("\\U{:04x}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    out += '"';
}

std::string dateText(PropertyValue::Date date) {
    auto seconds = std::chrono::floor<std::chrono::seconds>(date.time_since_epoch()).count();
    std::tm parts{};
    auto time = static_cast<std::time_t>(seconds);
    gmtime_r(&time, &parts);
    return fmt::format("{:%Y-%m-%d %H:%M:%S} +0000", parts);
}

// The description of a value at an indentation level: 0 at the top, where a text stands as
// itself.
void appendValue(std::string& out, const PropertyValue& value, int level) {
    struct Visitor {
        std::string& out;
        int level;

        void operator()(PropertyValue::Null) const { out += "<null>"; }
        void operator()(const std::string& text) const {
            if (level > 0)
                appendText(out, text);
            else
                out += text;
        }
        void operator()(std::int64_t number) const {
            out += describeNumber(static_cast<long long>(number));
        }
        void operator()(double number) const { out += describeNumber(number); }
        void operator()(bool flag) const { out += flag ? '1' : '0'; }
        void operator()(PropertyValue::Date date) const { out += dateText(date); }
        void operator()(const PropertyValue::Data& data) const {
            out += NSData::descriptionOfBytes(data);
        }
        void operator()(const PropertyValue::Array& array) const {
            appendIndent(out, level);
            out += "(\n";
            for (std::size_t i = 0; i < array.size(); ++i) {
                appendIndent(out, level + 1);
                appendValue(out, array[i], level + 1);
                out += i + 1 < array.size() ? ",\n" : "\n";
            }
            appendIndent(out, level);
            out += ')';
        }
        void operator()(const PropertyValue::Dictionary& dictionary) const {
            appendIndent(out, level);
            out += "{\n";
            for (const auto& [key, entry] : dictionary) {
                appendIndent(out, level + 1);
                appendText(out, key);
                out += " = ";
                appendValue(out, entry, level + 1);
                out += ";\n";
            }
            appendIndent(out, level);
            out += '}';
        }
    };
    std::visit(Visitor{out, level}, value.storage());
}

}  // namespace

std::string describe(const PropertyValue& value) {
    std::string out;
    appendValue(out, value, 0);
    return out;
}
