#include "foundation/PropertyList.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "AtomicFile.h"

namespace plist {
namespace {

using std::chrono::milliseconds;

// Seconds from the Unix epoch to the property-list epoch, 2001-01-01.
constexpr std::int64_t kEpochOffset = 978307200;
// Nesting deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 512;

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

PropertyValue fromNode(plist_t node, int depth);

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The library keeps a date as a real number of seconds since 2001 and hands it out as
// whole seconds rounded toward zero plus the fraction's magnitude in microseconds, cut
// short by the real's rounding; dates are therefore kept to the millisecond, and the
// fraction is read as negative when the seconds are.
PropertyValue::Date dateFrom2001(int32_t seconds, int32_t fractionMicros) {
    std::int64_t micros =
        std::int64_t{seconds} * 1'000'000 + (seconds < 0 ? -fractionMicros : fractionMicros);
    std::int64_t millis = floorDivide(micros + 500, 1000);
    return PropertyValue::Date(std::chrono::duration_cast<PropertyValue::Date::duration>(
        std::chrono::seconds(kEpochOffset) + milliseconds(millis)));
}

PropertyValue::Array arrayFromNode(plist_t node, int depth) {
    PropertyValue::Array array;
    uint32_t count = plist_array_get_size(node);
    array.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        array.push_back(fromNode(plist_array_get_item(node, i), depth + 1));
    return array;
}

PropertyValue::Dictionary dictionaryFromNode(plist_t node, int depth) {
    PropertyValue::Dictionary dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iterator, &key, &item);
        std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        if (item == nullptr) break;
        dictionary.insert_or_assign(key != nullptr ? key : "", fromNode(item, depth + 1));
    }
    return dictionary;
}

PropertyValue fromNode(plist_t node, int depth) {
    if (node == nullptr || depth > kMaxDepth) throw Error("not a property list");
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return flag != 0;
        }
        case PLIST_UINT:
        case PLIST_UID: {
            uint64_t number = 0;
            if (plist_get_node_type(node) == PLIST_UINT)
                plist_get_uint_val(node, &number);
            else
                plist_get_uid_val(node, &number);
            return static_cast<std::int64_t>(number);
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return number;
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return std::string(text != nullptr ? text : "", text != nullptr ? length : 0);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            return PropertyValue::Data(begin, begin + (bytes != nullptr ? length : 0));
        }
        case PLIST_DATE: {
            int32_t seconds = 0;
            int32_t micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            return dateFrom2001(seconds, micros);
        }
        case PLIST_ARRAY:
            return arrayFromNode(node, depth);
        case PLIST_DICT:
            return dictionaryFromNode(node, depth);
        default:
            throw Error("not a property list");
    }
}

void checkText(const std::string& text) {
    if (text.find('\0') != std::string::npos) throw Error("a property list text cannot hold a NUL");
}

Node toNode(const PropertyValue& value, Format format);

// Whole seconds for XML, which the library writes rounded toward 2001. In the last second
// before 2001 the seconds would read back as zero, losing the sign, so that second is kept
// whole too.
plist_t newDate(PropertyValue::Date date, Format format) {
    std::int64_t millis =
        std::chrono::floor<milliseconds>(date.time_since_epoch()).count() - kEpochOffset * 1000;
    std::int64_t seconds = floorDivide(millis, 1000);
    if (seconds < std::numeric_limits<int32_t>::min() ||
        seconds > std::numeric_limits<int32_t>::max())
        throw Error("a property list date must lie within 68 years of 2001");
    if (format == Format::xml || seconds == -1) millis = seconds * 1000;
    return plist_new_date(static_cast<int32_t>(seconds),
                          static_cast<int32_t>((millis - seconds * 1000) * 1000));
}

plist_t newNode(const PropertyValue& value, Format format) {
    struct Visitor {
        Format format;

        plist_t operator()(PropertyValue::Null) const {
            throw Error("a property list cannot hold a null");
        }
        plist_t operator()(const std::string& text) const {
            checkText(text);
            return plist_new_string(text.c_str());
        }
        plist_t operator()(std::int64_t number) const {
            return plist_new_uint(static_cast<uint64_t>(number));
        }
        plist_t operator()(double number) const { return plist_new_real(number); }
        plist_t operator()(bool flag) const { return plist_new_bool(flag ? 1 : 0); }
        plist_t operator()(PropertyValue::Date date) const { return newDate(date, format); }
        plist_t operator()(const PropertyValue::Data& data) const {
            return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
        }
        plist_t operator()(const PropertyValue::Array& array) const {
            Node node(plist_new_array());
            for (const PropertyValue& element : array)
                plist_array_append_item(node.get(), toNode(element, format).release());
            return node.release();
        }
        plist_t operator()(const PropertyValue::Dictionary& dictionary) const {
            Node node(plist_new_dict());
            for (const auto& [key, entry] : dictionary) {
                checkText(key);
                plist_dict_set_item(node.get(), key.c_str(), toNode(entry, format).release());
            }
            return node.release();
        }
    };
    return std::visit(Visitor{format}, value.storage());
}

Node toNode(const PropertyValue& value, Format format) { return Node(newNode(value, format)); }

PropertyValue fromJson(const nlohmann::json& json, int depth) {
    if (depth > kMaxDepth) throw Error("the JSON text nests too deeply");
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            return PropertyValue::Null{};
        case nlohmann::json::value_t::boolean:
            return json.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return json.get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto number = json.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(number);
            return static_cast<double>(number);
        }
        case nlohmann::json::value_t::number_float:
            return json.get<double>();
        case nlohmann::json::value_t::string:
            return json.get<std::string>();
        case nlohmann::json::value_t::array: {
            PropertyValue::Array array;
            for (const auto& element : json) array.push_back(fromJson(element, depth + 1));
            return array;
        }
        case nlohmann::json::value_t::object: {
            PropertyValue::Dictionary dictionary;
            for (const auto& [key, entry] : json.items())
                dictionary.insert_or_assign(key, fromJson(entry, depth + 1));
            return dictionary;
        }
        default:
            throw Error("not a JSON value");
    }
}

std::string fileError(const char* what, const std::filesystem::path& path, int error) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(error));
}

}  // namespace

PropertyValue decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        throw Error("not a property list");
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    Node owner(root);
    return fromNode(root, 0);
}

std::string encode(const PropertyValue& value, Format format) {
    Node root = toNode(value, format);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::xml) {
        plist_to_xml(root.get(), &bytes, &length);
        std::unique_ptr<char, decltype(&plist_to_xml_free)> owner(bytes, &plist_to_xml_free);
        if (bytes == nullptr) throw Error("cannot encode the property list");
        return std::string(bytes, length);
    }
    plist_to_bin(root.get(), &bytes, &length);
    std::unique_ptr<char, decltype(&plist_to_bin_free)> owner(bytes, &plist_to_bin_free);
    if (bytes == nullptr) throw Error("cannot encode the property list");
    return std::string(bytes, length);
}

std::optional<PropertyValue> readFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Error(fileError("cannot open", path, errno));
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            int error = errno;
            ::close(fd);
            throw Error(fileError("cannot read", path, error));
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    try {
        return decode(bytes);
    } catch (const Error& error) {
        throw Error(fmt::format("{}: {}", path.string(), error.what()));
    }
}

void writeFile(const std::filesystem::path& path, const PropertyValue& value, Format format) {
    std::string bytes = encode(value, format);
    try {
        foundation::internal::writeFileAtomically(path, bytes);
    } catch (const std::filesystem::filesystem_error& error) {
        throw Error(error.what());
    }
}

PropertyValue decodeJson(std::string_view text) {
    nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) throw Error("not a JSON text");
    return fromJson(json, 0);
}

}  // namespace plist
