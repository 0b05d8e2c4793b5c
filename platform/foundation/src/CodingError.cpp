#include "foundation/CodingError.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

std::string message(std::string_view kind, const std::vector<std::string>& path,
                    const std::string& description);
std::string_view kindName(DecodingError::Kind kind);

}  // namespace

DecodingError::DecodingError(Kind kind, std::vector<std::string> codingPath,
                             std::string debugDescription)
    : std::runtime_error(message(kindName(kind), codingPath, debugDescription)),
      kind_(kind),
      codingPath_(std::move(codingPath)),
      debugDescription_(std::move(debugDescription)) {}

EncodingError::EncodingError(Kind kind, std::vector<std::string> codingPath,
                             std::string debugDescription)
    : std::runtime_error(message("invalidValue", codingPath, debugDescription)),
      kind_(kind),
      codingPath_(std::move(codingPath)),
      debugDescription_(std::move(debugDescription)) {}

namespace {

std::string message(std::string_view kind, const std::vector<std::string>& path,
                    const std::string& description) {
    return fmt::format("{} at \"{}\": {}", kind, fmt::join(path, "/"), description);
}

std::string_view kindName(DecodingError::Kind kind) {
    switch (kind) {
        case DecodingError::Kind::typeMismatch:
            return "typeMismatch";
        case DecodingError::Kind::valueNotFound:
            return "valueNotFound";
        case DecodingError::Kind::keyNotFound:
            return "keyNotFound";
        case DecodingError::Kind::dataCorrupted:
            return "dataCorrupted";
    }
    return "decodingError";
}

}  // namespace
