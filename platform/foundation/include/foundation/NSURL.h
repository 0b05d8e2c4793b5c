// NSURL: an immutable URL reference (RFC 3986), absolute or relative, as a runtime object.
//
// The components are read from the text as given: scheme, host, query and fragment are
// none when the text has no such part (an empty host, as in "tweakport://", is none too);
// path() is the path with percent escapes decoded, empty when the text has none. Instances
// are immutable and may be shared between threads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/Strong.h"

class NSURL : public NSObject {
  public:
    static Class runtimeClass();

    // The URL of the text, or none when the text is no URL reference: the empty text, or
    // text holding a space, a non-ASCII byte, a malformed percent escape or another
    // character that a URL cannot hold.
    static Strong<NSURL> URLWithString(std::string_view text);
    // A "file" URL of the path; a relative path is taken from the current directory.
    // Characters that a path segment cannot hold are percent-escaped.
    static Strong<NSURL> fileURLWithPath(std::string_view path);

    // The text as given (for a file URL, the text that fileURLWithPath formed).
    const std::string& absoluteString() const { return text_; }
    const std::optional<std::string>& scheme() const { return scheme_; }
    const std::optional<std::string>& host() const { return host_; }
    std::string path() const;
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }
    bool isFileURL() const { return scheme_ == "file"; }

    // The URL whose path() is this path() followed by `text` ("/tmp/a" and ".jpg" give
    // "/tmp/a.jpg"); query and fragment are kept. The text is percent-escaped where the path
    // cannot hold it as it stands, ":" and "/" included. After an authority, an empty path
    // gains the "/" that separates it.
    Strong<NSURL> URLByAppendingToPath(std::string_view text) const;

    std::string description() const override { return text_; }

  private:
    static Strong<NSURL> make(std::string text);

    std::string text_;
    std::optional<std::string> scheme_;
    std::optional<std::string> host_;
    bool hasAuthority_ = false;
    std::size_t pathStart_ = 0;
    std::size_t pathEnd_ = 0;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};
