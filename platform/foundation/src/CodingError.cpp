#include "foundation/CodingError.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

std::string message(std::string_view kind, const std::vector<std::string>& path,
                    const std::string& description);
std::string_view kindName(DecodingError::Kind kind);

}  // namespace

CodingError::CodingError(std::string_view kindName, std::vector<std::string> codingPath,
                         std::string debugDescription)
    : std::runtime_error(message(kindName, codingPath, debugDescription)),
      codingPath_(std::move(codingPath)),
      debugDescription_(std::move(debugDescription)) {}

DecodingError::DecodingError(Kind kind, std::vector<std::string> codingPath,
                             std::string debugDescription)
    : CodingError(kindName(kind), std::move(codingPath), std::move(debugDescription)),
      kind_(kind) {}

EncodingError::EncodingError(Kind kind, std::vector<std::string> codingPath,
                             std::string debugDescription)
    : CodingError("invalidValue", std::move(codingPath), std::move(debugDescription)),
      kind_(kind) {}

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
