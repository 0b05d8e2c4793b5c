#include "foundation/NSURLSession.h"

#include <strings.h>
#include <unistd.h>

#include <string>

#include "CurlDownload.h"
#include "foundation/NSURLError.h"
#include "runtime/ClassBuilder.h"

namespace {

bool isHTTPScheme(const std::string& scheme);
Strong<NSError> urlError(std::int64_t code, const NSURL* url);

}  // namespace

Class NSURLSessionConfiguration::runtimeClass() {
    static const Class cls = ClassBuilder("NSURLSessionConfiguration", NSObjectClass())
                                 .instances<NSURLSessionConfiguration>()
                                 .build();
    return cls;
}

Strong<NSURLSessionConfiguration> NSURLSessionConfiguration::defaultSessionConfiguration() {
    return Strong<NSURLSessionConfiguration>::adopt(
        objc_cast<NSURLSessionConfiguration>(class_createInstance(runtimeClass())));
}

Class NSURLSessionDownloadTask::runtimeClass() {
    static const Class cls = ClassBuilder("NSURLSessionDownloadTask", NSObjectClass())
                                 .instances<NSURLSessionDownloadTask>()
                                 .build();
    return cls;
}

void NSURLSessionDownloadTask::resume() {
    if (resumed_.exchange(true)) return;
    auto task = Strong<NSURLSessionDownloadTask>::retain(this);
    session_->queue_.async([task] { task->session_->run(task.get()); });
}

Class NSURLSession::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSURLSession", NSObjectClass()).instances<NSURLSession>().build();
    return cls;
}

Strong<NSURLSession> NSURLSession::sessionWithConfiguration(
    const NSURLSessionConfiguration* configuration) {
    auto session =
        Strong<NSURLSession>::adopt(objc_cast<NSURLSession>(class_createInstance(runtimeClass())));
    if (configuration != nullptr) session->timeout_ = configuration->timeoutIntervalForRequest();
    return session;
}

Strong<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithURL(
    NSURL* url, NSURLSessionDownloadCompletion completion) {
    auto task = Strong<NSURLSessionDownloadTask>::adopt(objc_cast<NSURLSessionDownloadTask>(
        class_createInstance(NSURLSessionDownloadTask::runtimeClass())));
    task->session_ = Strong<NSURLSession>::retain(this);
    task->url_ = Strong<NSURL>::retain(url);
    task->completion_ = std::move(completion);
    return task;
}

// Runs on the session's queue. The task lets go of its session and completion here, so
// that neither outlives the download.
void NSURLSession::run(NSURLSessionDownloadTask* task) {
    Strong<NSURLSession> session = std::move(task->session_);
    NSURLSessionDownloadCompletion completion = std::move(task->completion_);
    NSURL* url = task->url_.get();
    if (url == nullptr)
        return completion(nullptr, nullptr, urlError(NSURLErrorBadURL, nullptr).get());
    if (!url->scheme() || !isHTTPScheme(*url->scheme()))
        return completion(nullptr, nullptr, urlError(NSURLErrorUnsupportedURL, url).get());
    if (!url->host()) return completion(nullptr, nullptr, urlError(NSURLErrorBadURL, url).get());

    foundation::internal::DownloadOutcome outcome = foundation::internal::download(
        url->absoluteString(), {timeout_, kMaximumDownloadLength, kMaximumRedirects});
    if (outcome.errorCode != 0)
        return completion(nullptr, nullptr, urlError(outcome.errorCode, url).get());

    Strong<NSURL> finalURL = NSURL::URLWithString(outcome.finalURL);
    auto response = NSHTTPURLResponse::make(
        finalURL ? finalURL : Strong<NSURL>::retain(url), outcome.statusCode,
        outcome.contentType ? NSURLResponse::mediaTypeOfContentType(*outcome.contentType)
                            : std::nullopt,
        outcome.expectedLength);
    Strong<NSURL> location = NSURL::fileURLWithPath(outcome.file.native());
    completion(location.get(), response.get(), nullptr);
    ::unlink(outcome.file.c_str());  // gone already when the completion moved it
}

namespace {

bool isHTTPScheme(const std::string& scheme) {
    return ::strcasecmp(scheme.c_str(), "http") == 0 || ::strcasecmp(scheme.c_str(), "https") == 0;
}

std::string_view descriptionOf(std::int64_t code) {
    switch (code) {
        case NSURLErrorBadURL:
            return "bad URL";
        case NSURLErrorTimedOut:
            return "The request timed out.";
        case NSURLErrorUnsupportedURL:
            return "unsupported URL";
        case NSURLErrorCannotFindHost:
            return "A server with the specified hostname could not be found.";
        case NSURLErrorCannotConnectToHost:
            return "Could not connect to the server.";
        case NSURLErrorNetworkConnectionLost:
            return "The network connection was lost.";
        case NSURLErrorHTTPTooManyRedirects:
            return "too many HTTP redirects";
        case NSURLErrorBadServerResponse:
            return "bad server response";
        case NSURLErrorCannotDecodeContentData:
            return "cannot decode raw data";
        case NSURLErrorDataLengthExceedsMaximum:
            return "resource exceeds maximum size";
        case NSURLErrorSecureConnectionFailed:
            return "A secure connection to the server cannot be made.";
        case NSURLErrorServerCertificateUntrusted:
            return "The certificate for this server is invalid.";
        case NSURLErrorCannotCreateFile:
            return "cannot create file";
        case NSURLErrorCannotWriteToFile:
            return "cannot write file";
        default:
            return "unknown error";
    }
}

Strong<NSError> urlError(std::int64_t code, const NSURL* url) {
    PropertyValue::Dictionary userInfo{
        {NSLocalizedDescriptionKey, std::string(descriptionOf(code))}};
    if (url != nullptr) userInfo.emplace(NSURLErrorFailingURLStringErrorKey, url->absoluteString());
    return NSError::make(NSURLErrorDomain, code, std::move(userInfo));
}

}  // namespace
