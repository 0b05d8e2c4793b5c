// NSURLSession: URL downloads to temporary files, on libcurl.
//
// A session runs its tasks, one at a time in the order they were resumed, on a serial queue
// with a thread of its own (delegateQueue()), and calls every completion there, never on
// the thread that resumed the task. A running task keeps its session alive, so a caller may
// let go of both after resume().
//
// Since the URL may come from a remote payload, downloads are held to safe bounds:
// - only "http" and "https" URLs are loaded, redirects included; any other URL fails with
//   NSURLErrorUnsupportedURL (or NSURLErrorBadURL for one without a host) before anything
//   is read;
// - at most kMaximumRedirects redirects are followed (then NSURLErrorHTTPTooManyRedirects);
// - a body longer than kMaximumDownloadLength ends the transfer with
//   NSURLErrorDataLengthExceedsMaximum, before it is read when the server declares its
//   length;
// - the transfer fails with NSURLErrorTimedOut when no data arrives for the configuration's
//   timeoutIntervalForRequest;
// - the body streams to a new file of mode 0600 in the device's temporary directory
//   (device::temporaryDirectory()); memory use does not grow with the body.
//
// An HTTP error status is no error: the body (an error page, say) is the download.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "foundation/DispatchQueue.h"
#include "foundation/NSError.h"
#include "foundation/NSURL.h"
#include "foundation/NSURLResponse.h"
#include "runtime/Block.h"
#include "runtime/Strong.h"

// The largest attachment a notification may carry (a video, 50 MiB).
inline constexpr std::uint64_t kMaximumDownloadLength = 50ull * 1024 * 1024;
inline constexpr long kMaximumRedirects = 16;

class NSURLSessionConfiguration : public NSObject {
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeoutIntervalForRequest =
        std::chrono::seconds(60);

    static Class runtimeClass();
    static Strong<NSURLSessionConfiguration> defaultSessionConfiguration();

    // The longest wait for data, connecting included.
    std::chrono::milliseconds timeoutIntervalForRequest() const { return timeout_; }
    void setTimeoutIntervalForRequest(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  private:
    std::chrono::milliseconds timeout_ = kDefaultTimeoutIntervalForRequest;
};

// Called exactly once per resumed task, on the session's queue. On success `location` is
// the downloaded file, which is deleted when the completion returns (move it to keep it),
// `response` is set and `error` is null; on failure both others are null. The objects are
// valid during the call; retain them to keep them.
using NSURLSessionDownloadCompletion =
    Block<void(NSURL* location, NSURLResponse* response, NSError* error)>;

class NSURLSession;

class NSURLSessionDownloadTask : public NSObject {
  public:
    static Class runtimeClass();

    // Starts the download; later calls do nothing. A task never resumed never calls its
    // completion.
    void resume();

  private:
    friend class NSURLSession;

    Strong<NSURLSession> session_;
    Strong<NSURL> url_;
    NSURLSessionDownloadCompletion completion_;
    std::atomic<bool> resumed_{false};
};

class NSURLSession : public NSObject {
  public:
    static Class runtimeClass();

    // A session with a copy of the configuration's settings (the defaults when given none)
    // and a new serial queue of its own.
    static Strong<NSURLSession> sessionWithConfiguration(
        const NSURLSessionConfiguration* configuration);

    // A suspended task that downloads the URL (null fails with NSURLErrorBadURL).
    Strong<NSURLSessionDownloadTask> downloadTaskWithURL(NSURL* url,
                                                         NSURLSessionDownloadCompletion completion);

    // The serial queue that runs this session's transfers and completions.
    const DispatchQueue& delegateQueue() const { return queue_; }

  private:
    friend class NSURLSessionDownloadTask;

    void run(NSURLSessionDownloadTask* task);

    std::chrono::milliseconds timeout_ =
        NSURLSessionConfiguration::kDefaultTimeoutIntervalForRequest;
    DispatchQueue queue_ = DispatchQueue::serial("NSURLSession");
};
