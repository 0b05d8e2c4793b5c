/*
 * Runs real downloads against a LocalHTTPServer inside the test process and checks what the
 * completion of an NSURLSession task receives. Most tests set up the server's routes, call the
 * fixture's download() and then examine the Completion it returns, which is a copy taken on the
 * session's queue. Because download() also drains that queue, a test may then check that the
 * temporary file is gone. Tests that need a null URL, or a session nobody else holds, build the
 * session themselves and wait on a promise.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "foundation/DeviceLayout.h"
#include "foundation/NSURLError.h"
#include "foundation/NSURLSession.h"
#include "foundation/testing/LocalHTTPServer.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kBound = 60s;  // generous: only a hang reaches it

// What a completion saw, copied out while its arguments were valid.
struct Completion {
    std::optional<std::string> body;  // the file's content, when there was a location
    std::filesystem::path location;
    // Permission bits without the file type; stays 0 when there was no location or stat failed.
    unsigned fileMode = 0;
    // Stays 0 when the completion got no HTTP response, which is how a test tells a failed
    // download from one with an error status.
    long statusCode = 0;
    std::optional<std::string> mimeType;
    std::int64_t expectedLength = 0;
    std::string responseURL;
    std::optional<std::int64_t> errorCode;
    std::string errorDomain;
    bool onSessionQueue = false;
    std::thread::id thread;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so compare the content and don't rely on a value being there.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Meaningful only once download() has returned, since the file still exists while the completion
// runs.
bool temporaryDirectoryIsEmpty() { return std::filesystem::is_empty(device::temporaryDirectory()); }

class NSURLSessionTest : public testing::Test {
  protected:
    // Downloads the URL with a new session, waits for the completion and then for the work
    // the session's queue holds after it, so that what the completion left is settled.
    Completion download(const std::string& text,
                        std::optional<std::chrono::milliseconds> timeout = {}) {
        auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
        // Without an explicit timeout the configuration keeps its default, so only a test about
        // timing out has to name one.
        if (timeout) configuration->setTimeoutIntervalForRequest(*timeout);
        auto session = NSURLSession::sessionWithConfiguration(configuration.get());
        // The completion refers to this promise on the stack, while it holds the session by a copy
        // of its own so that it can ask for the queue.
        std::promise<Completion> seen;
        Strong<NSURL> url = NSURL::URLWithString(text);
        auto task = session->downloadTaskWithURL(
            url.get(), [&seen, session](NSURL* location, NSURLResponse* response, NSError* error) {
                Completion c;
                if (location != nullptr) {
                    c.location = location->path();
                    // The content has to be read here, inside the completion: once the completion
                    // is over the file is removed, and the path kept in the result leads nowhere.
                    c.body = readFile(c.location);
                    struct stat info {};
                    // The mask drops the file type from st_mode, so a private regular file gives
                    // 0600 and can be compared directly.
                    if (::stat(c.location.c_str(), &info) == 0) c.fileMode = info.st_mode & 07777;
                }
                // dynamic_cast of a null pointer gives null, so a missing response skips this
                // block and leaves the defaults, as does a response that is not HTTP.
                if (auto* http = dynamic_cast<NSHTTPURLResponse*>(response)) {
                    c.statusCode = http->statusCode();
                    c.mimeType = http->MIMEType();
                    c.expectedLength = http->expectedContentLength();
                    c.responseURL = http->URL()->absoluteString();
                }
                if (error != nullptr) {
                    c.errorCode = error->code();
                    c.errorDomain = error->domain();
                }
                c.onSessionQueue = session->delegateQueue().isCurrent();
                c.thread = std::this_thread::get_id();
                // Has to be the last step: it wakes the test's thread, which reads the result, so
                // everything must have been copied by then.
                seen.set_value(std::move(c));
            });
        task->resume();
        task->resume();  // a second resume does nothing: set_value would throw
        // Taking the future after resume() is fine even if the completion has already run, because
        // the promise keeps the value until it is asked for.
        auto future = seen.get_future();
        EXPECT_EQ(future.wait_for(kBound), std::future_status::ready);
        std::promise<void> drained;
        // This block waits behind the work already on the queue. When it has run, the cleanup that
        // follows the completion has run too, and tests can look at the temporary directory
        // without a race.
        session->delegateQueue().async([&] { drained.set_value(); });
        EXPECT_EQ(drained.get_future().wait_for(kBound), std::future_status::ready);
        return future.get();
    }
};

TEST_F(NSURLSessionTest, DownloadsTheBodyToAPrivateTemporaryFileOnTheSessionQueue) {
    const std::string body(100'000, 'x');
    LocalHTTPServer server([&](httplib::Server& s) {
        s.Get("/image", [&](const httplib::Request&, httplib::Response& r) {
            // Capitals and a parameter are sent on purpose: the MIME type expected below is
            // "image/png", in lower case and cut before the semicolon.
            r.set_content(body, "Image/PNG; charset=binary");
        });
    });
    Completion c = download(server.url("/image"));

    EXPECT_FALSE(c.errorCode);
    EXPECT_EQ(c.body, body);
    EXPECT_EQ(c.statusCode, 200);
    EXPECT_EQ(c.mimeType, "image/png");
    EXPECT_EQ(c.expectedLength, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(c.responseURL, server.url("/image"));
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(c.fileMode, 0600u);
    EXPECT_EQ(c.location.parent_path(), device::temporaryDirectory());
    EXPECT_TRUE(c.onSessionQueue);
    // The completion runs on a thread other than the one that called resume() and is waiting.
    EXPECT_NE(c.thread, std::this_thread::get_id());
    EXPECT_FALSE(std::filesystem::exists(c.location)) << "the file outlived its completion";
}

TEST_F(NSURLSessionTest, AnHTTPErrorStatusIsNoErrorAndItsPageIsTheDownload) {
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            // The transfer itself succeeds, so the status arrives in the response and the error
            // stays null. A caller that wants only good pages has to check statusCode.
            r.status = 404;
            r.set_content("<h1>not here</h1>", "text/html");
        });
    });
    Completion c = download(server.url("/missing"));

    EXPECT_FALSE(c.errorCode);
    EXPECT_EQ(c.statusCode, 404);
    EXPECT_EQ(c.body, "<h1>not here</h1>");
    EXPECT_EQ(c.mimeType, "text/html");
}

TEST_F(NSURLSessionTest, AResponseWithoutAMediaTypeHasNoMIMEType) {
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/plain", [](const httplib::Request&, httplib::Response& r) {
            r.set_content_provider(3, "", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                return sink.write("abc", 3);
            });
        });
    });
    Completion c = download(server.url("/plain"));

    EXPECT_FALSE(c.errorCode);
    EXPECT_EQ(c.body, "abc");
    // No media type is reported as nullopt, not as an empty string, though the body still arrives
    // in full.
    EXPECT_EQ(c.mimeType, std::nullopt);
}

TEST_F(NSURLSessionTest, FollowsRedirectsWithinTheBound) {
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/hop/(\\d+)", [](const httplib::Request& q, httplib::Response& r) {
            // Each hop redirects to the number below it, so /hop/N takes exactly N redirects:
            // /hop/2 leads to /hop/1, then to /hop/0, which answers "arrived".
            int left = std::stoi(q.matches[1]);
            if (left == 0)
                r.set_content("arrived", "text/plain");
            else
                r.set_redirect("/hop/" + std::to_string(left - 1));
        });
    });
    // Exactly kMaximumRedirects redirects are still followed; the request further down needs one
    // more and fails.
    Completion followed = download(server.url("/hop/" + std::to_string(kMaximumRedirects)));
    EXPECT_FALSE(followed.errorCode);
    EXPECT_EQ(followed.body, "arrived");
    // The response carries the URL that finally answered, not the one asked for.
    EXPECT_EQ(followed.responseURL, server.url("/hop/0"));

    Completion tooMany = download(server.url("/hop/" + std::to_string(kMaximumRedirects + 1)));
    EXPECT_EQ(tooMany.errorCode, NSURLErrorHTTPTooManyRedirects);
    EXPECT_FALSE(tooMany.body);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

TEST_F(NSURLSessionTest, ARedirectToAnotherSchemeIsRefused) {
    const std::filesystem::path secret = device::directory() / "secret";
    // The file really exists and has content, so a redirect that was followed would show up as a
    // body. The temporary stream closes at the end of the statement, which puts the text on disk
    // before the download starts.
    std::ofstream(secret) << "secret";
    LocalHTTPServer server([&](httplib::Server& s) {
        s.Get("/away", [&](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("file://" + secret.native());
        });
    });
    Completion c = download(server.url("/away"));

    // Same code as for a file URL that is requested directly.
    EXPECT_EQ(c.errorCode, NSURLErrorUnsupportedURL);
    EXPECT_FALSE(c.body);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

TEST_F(NSURLSessionTest, AConnectionClosedMidTransferIsAnErrorAndLeavesNoFile) {
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/cut", [](const httplib::Request&, httplib::Response& r) {
            // Declares 1000 bytes, sends 100 and then returns false, so the client can tell that
            // 900 bytes are missing.
            r.set_content_provider(1000, "application/octet-stream",
                                   [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                       sink.write(std::string(100, 'y').data(), 100);
                                       return false;  // closes the connection
                                   });
        });
    });
    Completion c = download(server.url("/cut"));

    EXPECT_EQ(c.errorCode, NSURLErrorNetworkConnectionLost);
    EXPECT_EQ(c.errorDomain, NSURLErrorDomain);
    // The 100 bytes that did arrive are not handed over: a partial body has no location and its
    // file is removed.
    EXPECT_FALSE(c.body);
    EXPECT_EQ(c.statusCode, 0) << "a failed download has no response";
    EXPECT_TRUE(c.onSessionQueue);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

// Serves `length` bytes in 64 KiB pieces, declaring the length or sending chunks.
void serveLength(httplib::Server& s, const std::string& path, std::size_t length, bool declared) {
    s.Get(path, [length, declared](const httplib::Request&, httplib::Response& r) {
        // The providers run after this handler has returned, so the buffer is shared with them and
        // not left on the handler's stack.
        auto chunk = std::make_shared<std::string>(64 * 1024, 'z');
        if (declared) {
            r.set_content_provider(
                length, "video/mp4",
                [chunk](std::size_t offset, std::size_t left, httplib::DataSink& sink) {
                    (void)offset;
                    // Sends a full piece while enough is left and a shorter one at the end: with
                    // 65537 bytes to serve the pieces are 65536 and 1.
                    return sink.write(chunk->data(), std::min(left, chunk->size()));
                });
        } else {
            // A chunked provider is not told how much is left, so it counts for itself. The
            // counter sits behind a shared pointer because the lambda is not mutable and copies of
            // it have to agree.
            auto sent = std::make_shared<std::size_t>(0);
            r.set_chunked_content_provider(
                "video/mp4", [chunk, sent, length](std::size_t, httplib::DataSink& sink) {
                    // Reaches 0 once everything is sent, and done() then ends the body. For 65537
                    // bytes the counts are 65536, 1 and 0.
                    std::size_t count = std::min(length - *sent, chunk->size());
                    if (count == 0) {
                        sink.done();
                        return true;
                    }
                    *sent += count;
                    return sink.write(chunk->data(), count);
                });
        }
    });
}

TEST_F(NSURLSessionTest, ABodyAtTheCapIsDownloadedAndOneOverItIsRefused) {
    LocalHTTPServer server([](httplib::Server& s) {
        // The cap is inclusive: exactly kMaximumDownloadLength bytes pass. One byte more is tried
        // in two ways, because a declared length is known from the header while a chunked body
        // shows its size only as the bytes come in.
        serveLength(s, "/at-cap", kMaximumDownloadLength, true);
        serveLength(s, "/declared-over", kMaximumDownloadLength + 1, true);
        serveLength(s, "/chunked-over", kMaximumDownloadLength + 1, false);
    });
    Completion atCap = download(server.url("/at-cap"));
    EXPECT_FALSE(atCap.errorCode);
    ASSERT_TRUE(atCap.body);
    EXPECT_EQ(atCap.body->size(), kMaximumDownloadLength);

    for (const char* path : {"/declared-over", "/chunked-over"}) {
        SCOPED_TRACE(path);
        Completion over = download(server.url(path));
        EXPECT_EQ(over.errorCode, NSURLErrorDataLengthExceedsMaximum);
        EXPECT_FALSE(over.body);
        // Checked for both routes, so bytes that were already written when the chunked body passed
        // the cap are covered too.
        EXPECT_TRUE(temporaryDirectoryIsEmpty());
    }
}

TEST_F(NSURLSessionTest, URLsOtherThanHTTPFailWithoutReadingAnything) {
    const std::filesystem::path secret = device::directory() / "secret";
    std::ofstream(secret) << "secret";
    LocalHTTPServer server([](httplib::Server& s) {
        // Matches every GET path, so a request that reached the server by mistake would get an
        // answer and also be counted.
        s.Get(".*", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("read", "text/plain");
        });
    });
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string url;
        std::int64_t code;
    };
    const Case cases[] = {
        {"file://" + secret.native(), NSURLErrorUnsupportedURL},
        {"ftp://" + hostAndPort + "/x", NSURLErrorUnsupportedURL},
        {"gopher://" + hostAndPort + "/x", NSURLErrorUnsupportedURL},
        {"data:text/plain,hello", NSURLErrorUnsupportedURL},
        {"localhost:" + std::to_string(server.port()) + "/no-scheme", NSURLErrorUnsupportedURL},
        {hostAndPort + "/not-a-url", NSURLErrorBadURL},
        {"relative/path", NSURLErrorUnsupportedURL},
        {"http:/no-host", NSURLErrorBadURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Completion seen = download(c.url);
        EXPECT_EQ(seen.errorCode, c.code);
        EXPECT_FALSE(seen.body);
        // Even a URL refused at once is reported on the session's queue and from another thread,
        // so callers need not handle a completion that runs inside resume().
        EXPECT_TRUE(seen.onSessionQueue);
        EXPECT_NE(seen.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

TEST_F(NSURLSessionTest, AnUppercaseSchemeIsStillHTTP) {
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/x", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("ok", "text/plain");
        });
    });
    // Schemes compare without regard to case, and the capitals do not stop the request from being
    // made.
    Completion c = download("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/x");
    EXPECT_FALSE(c.errorCode);
    EXPECT_EQ(c.body, "ok");
}

TEST_F(NSURLSessionTest, ANullURLFailsOnTheSessionQueue) {
    // A null configuration is accepted and gives a usable session.
    auto session = NSURLSession::sessionWithConfiguration(nullptr);
    std::promise<std::pair<std::int64_t, bool>> seen;
    session
        ->downloadTaskWithURL(
            nullptr,
            [&](NSURL*, NSURLResponse*, NSError* error) {
                // Both facts travel in one value: the error code, and whether the completion ran
                // on the session's queue. A null URL thus fails the same way as a malformed one.
                seen.set_value({error->code(), session->delegateQueue().isCurrent()});
            })
        ->resume();
    auto future = seen.get_future();
    ASSERT_EQ(future.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(future.get(), std::make_pair(NSURLErrorBadURL, true));
}

TEST_F(NSURLSessionTest, ASilentServerTimesOut) {
    std::promise<void> released;
    // Shared so that the handler can hold a copy of its own; a plain future could not be copied
    // into it.
    std::shared_future<void> release = released.get_future().share();
    LocalHTTPServer server([&](httplib::Server& s) {
        s.Get("/silent", [release](const httplib::Request&, httplib::Response& r) {
            // Sends nothing until the test releases it. The bound keeps a failing test from
            // blocking the server forever.
            release.wait_for(kBound);
            r.set_content("late", "text/plain");
        });
    });
    // The server stays silent for longer than 300 ms, so the request's timeout is what ends the
    // wait.
    Completion c = download(server.url("/silent"), 300ms);
    // Lets the handler go before the server leaves scope; without this it would sit in its wait
    // for up to kBound.
    released.set_value();

    EXPECT_EQ(c.errorCode, NSURLErrorTimedOut);
    EXPECT_FALSE(c.body);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

TEST(NSURLSessionConfigurationTest, TheDefaultTimeOutIsAMinuteWithoutData) {
    EXPECT_EQ(NSURLSessionConfiguration::defaultSessionConfiguration()->timeoutIntervalForRequest(),
              60s);
}

TEST_F(NSURLSessionTest, NoServerAtThePortIsAConnectionError) {
    int port;
    {
        // Started only to learn a port number. The server is destroyed at the closing brace, so
        // nothing listens there when the download tries to connect.
        LocalHTTPServer closed([](httplib::Server&) {});
        port = closed.port();
    }
    Completion c = download("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_EQ(c.errorCode, NSURLErrorCannotConnectToHost);
}

TEST_F(NSURLSessionTest, ATaskKeepsItsSessionAliveUntilItCompletes) {
    LocalHTTPServer server([](httplib::Server& s) {
        s.Get("/x", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("kept", "text/plain");
        });
    });
    std::promise<std::string> seen;
    {
        // The session, the URL and the task are held only inside this block. The completion does
        // not capture the session either, so after the brace it is the running task that has to
        // keep everything alive.
        auto session = NSURLSession::sessionWithConfiguration(nullptr);
        Strong<NSURL> url = NSURL::URLWithString(server.url("/x"));
        session
            ->downloadTaskWithURL(
                url.get(),
                [&](NSURL* location, NSURLResponse*, NSError*) {
                    // Without a location the value is an empty string, so a failed download shows
                    // up in the comparison below and not as a null dereference.
                    seen.set_value(location != nullptr ? readFile(location->path()) : "");
                })
            ->resume();
    }
    auto future = seen.get_future();
    ASSERT_EQ(future.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(future.get(), "kept");
}

TEST(NSURLResponseTest, MIMETypeIsTheMediaTypeOfTheContentType) {
    // Surrounding blanks go, letters become lower case and the text ends at the first semicolon.
    // If nothing is left before the semicolon, as in " ; x=y", the result is nullopt.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"image/png", "image/png"},
        {"Image/JPEG", "image/jpeg"},
        {" image/gif ; charset=x", "image/gif"},
        {"text/html;charset=utf-8", "text/html"},
        {"", std::nullopt},
        {" ; x=y", std::nullopt},
    };
    for (const auto& [header, expected] : cases) {
        SCOPED_TRACE(header);
        EXPECT_EQ(NSURLResponse::mediaTypeOfContentType(header), expected);
    }
}

}  // namespace
