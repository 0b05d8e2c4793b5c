// plist::encodeJson, the writing half of plist::decodeJson.
#include <nlohmann/json.hpp>

#include "foundation/PropertyList.h"

namespace plist {
namespace {

nlohmann::json toJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& item) -> nlohmann::json {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, PropertyValue::Null>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, PropertyValue::Array>) {
                nlohmann::json array = nlohmann::json::array();
                for (const PropertyValue& element : item) array.push_back(toJson(element));
                return array;
            } else if constexpr (std::is_same_v<T, PropertyValue::Dictionary>) {
                nlohmann::json object = nlohmann::json::object();
                for (const auto& [key, entry] : item) object[key] = toJson(entry);
                return object;
            } else if constexpr (std::is_same_v<T, PropertyValue::Date> ||
                                 std::is_same_v<T, PropertyValue::Data>) {
                throw Error("a JSON text cannot hold a date or data");
            } else {
                return item;
            }
        },
        value.storage());
}

}  // namespace

std::string encodeJson(const PropertyValue& value) {
    return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace plist
