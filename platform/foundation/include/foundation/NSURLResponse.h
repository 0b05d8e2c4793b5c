// NSURLResponse, NSHTTPURLResponse: what a server answered to a URL load: the final URL
// (after redirects), the MIME type, the expected length and, for HTTP, the status code.
// Immutable once made; may be read from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/NSURL.h"
#include "runtime/Strong.h"

inline constexpr std::int64_t NSURLResponseUnknownLength = -1;

class NSURLResponse : public NSObject {
  public:
    static Class runtimeClass();

    NSURL* URL() const { return url_.get(); }
    // The Content-Type's media type, without its parameters, trimmed and in lower case
    // ("Image/PNG; charset=x" gives "image/png"); none when the response had no such header.
    const std::optional<std::string>& MIMEType() const { return mimeType_; }
    // The Content-Length, or NSURLResponseUnknownLength.
    std::int64_t expectedContentLength() const { return expectedContentLength_; }

    // The media type of a Content-Type header value, as MIMEType() gives it; none for a
    // value without one.
    static std::optional<std::string> mediaTypeOfContentType(std::string_view contentType);

  protected:
    Strong<NSURL> url_;
    std::optional<std::string> mimeType_;
    std::int64_t expectedContentLength_ = NSURLResponseUnknownLength;
};

class NSHTTPURLResponse : public NSURLResponse {
  public:
    static Class runtimeClass();
    static Strong<NSHTTPURLResponse> make(Strong<NSURL> url, long statusCode,
                                          std::optional<std::string> mimeType,
                                          std::int64_t expectedContentLength);

    long statusCode() const { return statusCode_; }

  private:
    long statusCode_ = 0;
};
