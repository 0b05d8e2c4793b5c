#include "foundation/NSURLResponse.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

Class NSURLResponse::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSURLResponse", NSObjectClass()).instances<NSURLResponse>().build();
    return cls;
}

Class NSHTTPURLResponse::runtimeClass() {
    static const Class cls = ClassBuilder("NSHTTPURLResponse", NSURLResponse::runtimeClass())
                                 .instances<NSHTTPURLResponse>()
                                 .build();
    return cls;
}

Strong<NSHTTPURLResponse> NSHTTPURLResponse::make(Strong<NSURL> url, long statusCode,
                                                  std::optional<std::string> mimeType,
                                                  std::int64_t expectedContentLength) {
    auto response = Strong<NSHTTPURLResponse>::adopt(
        objc_cast<NSHTTPURLResponse>(class_createInstance(runtimeClass())));
    response->url_ = std::move(url);
    response->statusCode_ = statusCode;
    response->mimeType_ = std::move(mimeType);
    response->expectedContentLength_ = expectedContentLength;
    return response;
}

std::optional<std::string> NSURLResponse::mediaTypeOfContentType(std::string_view contentType) {
    constexpr std::string_view kSpace = " \t";
    std::string_view type = contentType.substr(0, contentType.find(';'));
    std::size_t first = type.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    type = type.substr(first, type.find_last_not_of(kSpace) - first + 1);
    std::string lower(type);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return lower;
}
