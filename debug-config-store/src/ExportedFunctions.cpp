// The entry points of Flagvault.h: each reads its request whole with a fresh decoder, then
// hands it to the store. Nothing thrown leaves them.

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Flagvault/Flagvault.h"
#include "Flagvault/FlagvaultStore.h"
#include "Flagvault/NativeQueryRequest.h"
#include "Flagvault/NativeQueryResponse.h"
#include "Flagvault/NativeRemoveRequest.h"
#include "Flagvault/NativeSetRequest.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "foundation/UTF8.h"

namespace {

// The answer of a query that was not served.
constexpr std::string_view kNotServed = "{}";

template <class Request>
std::optional<Request> readRequest(const char* text);
char* returnedString(std::string_view text);

}  // namespace

bool flagvault_isAvailable(void) { return Flagvault::isAvailable(); }

void flagvault_clear(void) {
    try {
        Flagvault::clear();
    } catch (...) {
    }
}

char* flagvault_query(const char* text) {
    std::optional<std::string> answer;
    try {
        if (auto request = readRequest<NativeQueryRequest>(text))
            answer = JSONEncoder().encode(NativeQueryResponse(Flagvault::query(request->keys())));
    } catch (...) {
        answer.reset();  // the request did not read, or the response did not write
    }
    return returnedString(answer && isValidUTF8(*answer) ? std::string_view(*answer) : kNotServed);
}

void flagvault_set(const char* text) {
    try {
        if (auto request = readRequest<NativeSetRequest>(text)) Flagvault::set(request->items());
    } catch (...) {
    }
}

void flagvault_remove(const char* text) {
    try {
        if (auto request = readRequest<NativeRemoveRequest>(text))
            Flagvault::remove(request->keys());
    } catch (...) {
    }
}

namespace {

// The request, read whole with a fresh decoder once bytes that are not UTF-8 are replaced by
// U+FFFD; none for a null argument. Throws DecodingError when the text is not the request.
template <class Request>
std::optional<Request> readRequest(const char* text) {
    if (text == nullptr) return std::nullopt;
    return JSONDecoder().decode<Request>(stringFromCString(text));
}

// A malloc'd copy for the caller to free; the process ends when there is no memory for it.
char* returnedString(std::string_view text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) std::abort();
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace
