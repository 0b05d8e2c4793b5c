#include "foundation/NSData.h"

#include <fmt/format.h>

#include "runtime/ClassBuilder.h"

Class NSData::runtimeClass() {
    static const Class cls = ClassBuilder("NSData", NSObjectClass()).instances<NSData>().build();
    return cls;
}

Strong<NSData> NSData::make(std::span<const std::uint8_t> bytes) {
    return make(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

Strong<NSData> NSData::make(std::vector<std::uint8_t> bytes) {
    auto data = Strong<NSData>::adopt(objc_cast<NSData>(class_createInstance(runtimeClass())));
    data->bytes_ = std::move(bytes);
    return data;
}

std::string NSData::description() const { return descriptionOfBytes(bytes_); }

std::string NSData::descriptionOfBytes(std::span<const std::uint8_t> bytes) {
    std::string hex;
    for (std::uint8_t byte : bytes) hex += fmt::format("{:02x}", byte);
    return fmt::format("{{length = {}, bytes = 0x{}}}", bytes.size(), hex);
}
