// One HTTP(S) download into a new temporary file, on libcurl: the core of
// NSURLSessionDownloadTask. Blocks the calling thread until the transfer ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace foundation::internal {

struct DownloadLimits {
    std::chrono::milliseconds idleTimeout;  // longest time without data
    std::uint64_t maximumLength;            // longest body
    long maximumRedirects;
};

struct DownloadOutcome {
    // Success: the file (mode 0600, in the device's temporary directory), which belongs to
    // the caller, and what the last response said.
    std::filesystem::path file;
    std::string finalURL;
    long statusCode = 0;
    std::optional<std::string> contentType;
    std::int64_t expectedLength = -1;
    // Failure: an NSURLErrorDomain code, and no file left behind; 0 on success.
    std::int64_t errorCode = 0;
};

// Downloads an "http" or "https" URL (the caller has checked the scheme; redirects are held
// to these two as well).
DownloadOutcome download(const std::string& url, const DownloadLimits& limits);

}  // namespace foundation::internal
