/*
 * Streams one HTTP or HTTPS response into a fresh temporary file and answers either that file with
 * the response details or an error code. The file is made first, then a curl handle whose
 * callbacks share one Transfer on the stack: onBody writes and counts bytes, onBody and onHeader
 * note activity, and onProgress stops a transfer that has gone quiet. The flags a callback leaves
 * in the Transfer let errorCodeOf tell apart causes that curl reports with one code.
 */
#include "CurlDownload.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AtomicFile.h"
#include "foundation/DeviceLayout.h"
#include "foundation/NSURLError.h"

namespace foundation::internal {
namespace {

using Clock = std::chrono::steady_clock;

// The state of one transfer, shared with curl's callbacks on the calling thread.
struct Transfer {
    const DownloadLimits& limits;
    int fd;
    std::uint64_t written = 0;
    // Starts at construction, so the wait for the first byte counts as idle time too.
    Clock::time_point lastData = Clock::now();
    // This flag and timedOut are set by a callback just before it stops the transfer, since curl's
    // own code does not say why it did.
    bool tooLong = false;
    bool timedOut = false;
};

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

void initializeCurl();
int createTemporaryFile(std::filesystem::path& path);
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* transfer);
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* transfer);
int onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
std::int64_t errorCodeOf(CURLcode result, const Transfer& transfer);

}  // namespace

// An HTTP error status is not a failure here: a 404 yields its body as the file, statusCode 404
// and errorCode 0. The failure paths below close the descriptor and unlink the file before
// returning.
DownloadOutcome download(const std::string& url, const DownloadLimits& limits) {
    initializeCurl();
    DownloadOutcome outcome;
    std::filesystem::path path;
    int fd = createTemporaryFile(path);
    if (fd < 0) {
        outcome.errorCode = NSURLErrorCannotCreateFile;
        return outcome;
    }
    Easy easy(curl_easy_init());
    if (easy == nullptr) {
        ::close(fd);
        ::unlink(path.c_str());
        outcome.errorCode = NSURLErrorUnknown;
        return outcome;
    }
    Transfer transfer{limits, fd};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maximumRedirects);
    // Lets curl refuse a body whose announced length is too large before reading it; a body
    // without an announced length is measured in onBody.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.maximumLength));
    // Connecting has its own limit. No limit covers the whole transfer, so a slow download may go
    // on as long as data keeps arriving.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.idleTimeout.count()));
    // Keeps curl from using signals for its timeouts, which would affect the whole process when
    // several threads run.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    // Progress calls are off by default; without this line onProgress would not run and an idle
    // transfer would not be stopped.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    CURLcode result = curl_easy_perform(handle);
    // Closed on success and failure alike. Closing can report a delayed write error, so a failed
    // close turns success into CURLE_WRITE_ERROR, while an earlier error keeps its own code.
    bool closed = ::close(fd) == 0;
    if (result == CURLE_OK && !closed) result = CURLE_WRITE_ERROR;
    if (result != CURLE_OK) {
        ::unlink(path.c_str());
        outcome.errorCode = errorCodeOf(result, transfer);
        return outcome;
    }

    outcome.file = std::move(path);
    // The strings curl hands out here belong to the handle, which is freed on return, so they are
    // copied into the outcome.
    const char* finalURL = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &finalURL) == CURLE_OK &&
        finalURL != nullptr)
        outcome.finalURL = finalURL;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.statusCode);
    // Stays null when the response named no content type, which leaves the optional empty.
    const char* contentType = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
        contentType != nullptr)
        outcome.contentType = contentType;
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        outcome.expectedLength = length;
    return outcome;
}

namespace {

void initializeCurl() {
    // A function-local static is initialized once even when several threads arrive together; later
    // calls reuse the result.
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialized;
}

// mkostemps creates the file with mode 0600.
int createTemporaryFile(std::filesystem::path& path) {
    std::string pattern;
    // A temporary directory that cannot be made is answered like a file that cannot be made, so
    // download has one check for both.
    try {
        pattern = (device::temporaryDirectory() / "download-XXXXXX.tmp").native();
    } catch (const std::filesystem::filesystem_error&) {
        return -1;
    }
    // The 4 is the length of ".tmp", which follows the six X characters. The call replaces those
    // in place, so pattern then holds the real name.
    int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd >= 0) path = pattern;
    return fd;
}

// Answering fewer bytes than given ends the transfer with CURLE_WRITE_ERROR.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t length = size * count;
    transfer.lastData = Clock::now();
    // Subtracting avoids an overflowing sum and cannot wrap, because written never passes the
    // maximum. With a maximum of 100 and 90 written, 10 more bytes pass and 11 set tooLong.
    if (length > transfer.limits.maximumLength - transfer.written) {
        transfer.tooLong = true;
        return 0;
    }
    if (!writeFully(transfer.fd, std::string_view(data, length))) return 0;
    transfer.written += length;
    return length;
}

// Headers count as activity, so a server that is still sending them, or redirecting, is not idle.
// Answering the full size tells curl to go on.
std::size_t onHeader(char*, std::size_t size, std::size_t count, void* user) {
    static_cast<Transfer*>(user)->lastData = Clock::now();
    return size * count;
}

// curl calls this at least once a second while the transfer waits.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (Clock::now() - transfer.lastData <= transfer.limits.idleTimeout) return 0;
    // The nonzero answer makes curl end with CURLE_ABORTED_BY_CALLBACK, which the flag turns into
    // a timeout.
    transfer.timedOut = true;
    return 1;
}

std::int64_t errorCodeOf(CURLcode result, const Transfer& transfer) {
    switch (result) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            return NSURLErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT:
            return NSURLErrorBadURL;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return NSURLErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT:
            return NSURLErrorCannotConnectToHost;
        // The connect limit ends up here, while the idle limit arrives as
        // CURLE_ABORTED_BY_CALLBACK; both give the same error.
        case CURLE_OPERATION_TIMEDOUT:
            return NSURLErrorTimedOut;
        case CURLE_ABORTED_BY_CALLBACK:
            return transfer.timedOut ? NSURLErrorTimedOut : NSURLErrorUnknown;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return NSURLErrorNetworkConnectionLost;
        case CURLE_TOO_MANY_REDIRECTS:
            return NSURLErrorHTTPTooManyRedirects;
        case CURLE_FILESIZE_EXCEEDED:
            return NSURLErrorDataLengthExceedsMaximum;
        // Covers three cases: a body over the limit, a failed write in onBody and a failed close
        // in download. Only the first sets tooLong.
        case CURLE_WRITE_ERROR:
            return transfer.tooLong ? NSURLErrorDataLengthExceedsMaximum
                                    : NSURLErrorCannotWriteToFile;
        case CURLE_BAD_CONTENT_ENCODING:
            return NSURLErrorCannotDecodeContentData;
        case CURLE_WEIRD_SERVER_REPLY:
            return NSURLErrorBadServerResponse;
        case CURLE_PEER_FAILED_VERIFICATION:
            return NSURLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return NSURLErrorSecureConnectionFailed;
        default:
            return NSURLErrorUnknown;
    }
}

}  // namespace
}  // namespace foundation::internal
