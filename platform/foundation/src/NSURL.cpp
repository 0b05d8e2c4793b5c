#include "foundation/NSURL.h"

#include <fmt/format.h>
#include <uriparser/Uri.h>

#include <algorithm>
#include <filesystem>

#include "runtime/ClassBuilder.h"

namespace {

// What a path may hold unescaped (RFC 3986): unreserved, sub-delims and "@", and for a
// whole path also ":" and "/".
constexpr std::string_view kSegmentCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=@";
constexpr std::string_view kPathSeparators = ":/";

std::optional<std::string> rangeText(const UriTextRangeA& range);
std::string escape(std::string_view text, bool keepSeparators);
std::string unescape(std::string_view text);

}  // namespace

Class NSURL::runtimeClass() {
    static const Class cls = ClassBuilder("NSURL", NSObjectClass()).instances<NSURL>().build();
    return cls;
}

Strong<NSURL> NSURL::URLWithString(std::string_view text) {
    if (text.empty()) return nullptr;
    return make(std::string(text));
}

Strong<NSURL> NSURL::fileURLWithPath(std::string_view path) {
    std::filesystem::path absolute = std::filesystem::path(path);
    if (absolute.is_relative()) absolute = std::filesystem::current_path() / absolute;
    return make("file://" + escape(absolute.native(), true));
}

std::string NSURL::path() const {
    return unescape(std::string_view(text_).substr(pathStart_, pathEnd_ - pathStart_));
}

// The appended text keeps no ":" or "/" of its own, so it can never read as a scheme or
// start an authority.
Strong<NSURL> NSURL::URLByAppendingToPath(std::string_view text) const {
    std::string insert = escape(text, false);
    if (hasAuthority_ && pathStart_ == pathEnd_ && !insert.empty()) insert.insert(0, "/");
    std::string joined = text_;
    joined.insert(pathEnd_, insert);
    return make(std::move(joined));
}

// Parses the text; none when uriparser refuses it.
Strong<NSURL> NSURL::make(std::string text) {
    UriUriA uri;
    const char* errorAt = nullptr;
    if (uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &errorAt) != URI_SUCCESS)
        return nullptr;
    auto url = Strong<NSURL>::adopt(objc_cast<NSURL>(class_createInstance(runtimeClass())));
    url->scheme_ = rangeText(uri.scheme);
    url->host_ = rangeText(uri.hostText);
    if (url->host_ && url->host_->empty()) url->host_.reset();
    url->query_ = rangeText(uri.query);
    url->fragment_ = rangeText(uri.fragment);
    // RFC 3986 appendix B: the path follows "scheme:" and "//authority" and ends at the
    // query's "?" or the fragment's "#".
    std::string_view view(text);
    std::size_t start = uri.scheme.first != nullptr ? url->scheme_->size() + 1 : 0;
    url->hasAuthority_ = view.substr(start, 2) == "//";
    if (url->hasAuthority_) start = view.find_first_of("/?#", start + 2);
    url->pathStart_ = std::min(start, view.size());
    url->pathEnd_ = std::min(view.find_first_of("?#", url->pathStart_), view.size());
    uriFreeUriMembersA(&uri);
    url->text_ = std::move(text);
    return url;
}

namespace {

std::optional<std::string> rangeText(const UriTextRangeA& range) {
    if (range.first == nullptr) return std::nullopt;
    return std::string(range.first, range.afterLast);
}

// Every other byte, "%" included, becomes %XX.
std::string escape(std::string_view text, bool keepSeparators) {
    std::string escaped;
    for (char c : text) {
        bool kept = kSegmentCharacters.find(c) != std::string_view::npos ||
                    (keepSeparators && kPathSeparators.find(c) != std::string_view::npos);
        if (kept)
            escaped += c;
        else
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return escaped;
}

// uriparser has checked every escape: each "%" starts two hex digits.
std::string unescape(std::string_view text) {
    auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace
