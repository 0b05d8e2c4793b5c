// The media download against a local HTTP server: the attachment, the file extension, error
// pages and failures, and the hand-back racing the expiry.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "PushwrenTesting.h"
#include "foundation/testing/LocalHTTPServer.h"

namespace pushwren::testing {
namespace {

// A server on 127.0.0.1 for one request, which it answers only when told to: until then
// the connection waits in the listening socket's backlog, and no thread serves it.
class HeldResponse {
  public:
    HeldResponse(std::string body, std::string contentType)
        : body_(std::move(body)), contentType_(std::move(contentType)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address leaves the port at 0, so the kernel picks a free one; getsockname
        // reads it back for url().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The calls run in this order and the first failure skips the rest. Once listen has
        // succeeded, a client can connect and send its request although nothing has called accept
        // yet.
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
    }
    // The object owns the listening descriptor, and a copy would close it a second time.
    HeldResponse(const HeldResponse&) = delete;
    HeldResponse& operator=(const HeldResponse&) = delete;
    ~HeldResponse() { ::close(listener_); }

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    // Takes the waiting connection, reads the request's head and answers it; false when no
    // request came within kPatience.
    bool answer() {
        // Waiting here first keeps accept4 from blocking for good when no client has connected.
        if (!readable(listener_)) return false;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return false;
        std::string request;
        char buffer[1024];
        // The request's head may arrive in pieces, so reading goes on until its blank line. A
        // closed connection, an error or a wait that runs out ends the loop early; the answer is
        // still sent, but the result is false.
        while (request.find("\r\n\r\n") == std::string::npos && readable(connection)) {
            const ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0) break;
            request.append(buffer, static_cast<std::size_t>(count));
        }
        // Content-Length is the body's size in bytes, and tells the client where the body ends.
        const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType_ +
                                     "\r\nContent-Length: " + std::to_string(body_.size()) +
                                     "\r\nConnection: close\r\n\r\n" + body_;
        // MSG_NOSIGNAL turns a client that has gone away into a failed send; otherwise SIGPIPE
        // would end the test process.
        const bool sent = ::send(connection, response.data(), response.size(), MSG_NOSIGNAL) ==
                          static_cast<ssize_t>(response.size());
        ::close(connection);
        return sent && request.find("\r\n\r\n") != std::string::npos;
    }

  private:
    // A timeout gives 0 and an error gives -1, and both count as not readable. A peer that has
    // closed does count as readable, and the read after it then returns 0. The limit applies to
    // each wait, not to the whole of answer().
    static bool readable(int descriptor) {
        pollfd waiting{descriptor, POLLIN, 0};
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience);
        return ::poll(&waiting, 1, static_cast<int>(limit.count())) == 1;
    }

    std::string body_;
    std::string contentType_;
    int listener_ = -1;
    int port_ = 0;
};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class MediaDownloadTest : public ::testing::Test {
  protected:
    // None of these keys begins "W$" or "wzrk_", so these requests do not reach the impression
    // step.
    PropertyValue::Dictionary payload(const std::string& url, const std::string& type,
                                      const std::string& group = "jackpot") const {
        return {{"ct_mediaUrl", url}, {"ct_mediaType", type}, {"notificationGroup", group}};
    }

    // Runs the request step and answers the one content handed back.
    Strong<UNNotificationContent> deliver(const PropertyValue::Dictionary& userInfo) {
        HandBacks handBacks;
        Strong<UNNotificationRequest> request = requestWithUserInfo(userInfo);
        // The service is a temporary and this test's reference to it goes at the end of the
        // statement, perhaps before the download ends. The hand-back must therefore not depend on
        // the caller keeping the instance.
        makeService()->didReceiveNotificationRequest(request.get(), handBacks.handler());
        auto contents = handBacks.waitFor(1);
        EXPECT_TRUE(contents);
        return contents ? contents->front() : nullptr;
    }

    // Members are destroyed in reverse order, so the server stops first and the device goes last,
    // after what runs on it.
    PushwrenDevice device_;
    DownloadProbe probe_;
    LocalHTTPServer server_{[](httplib::Server& server) {
        server.Get("/image", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("PNG bytes", "image/png");
        });
        server.Get("/gif", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("GIF bytes", "image/gif");
        });
        server.Get("/jpeg", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("JPEG bytes", "image/jpeg");
        });
        server.Get("/octets", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("some bytes", "application/octet-stream");
        });
        server.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "image/png");
        });
        // An error status with a body, so that a download can succeed as a transfer while the page
        // is no image.
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html>Not found</html>", "text/html");
        });
    }};
};

TEST_F(MediaDownloadTest, BothMediaValuesGiveOneAttachmentWithAnEmptyIdentifier) {
    Strong<UNNotificationContent> content = deliver(payload(server_.url("/image"), "image"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->threadIdentifier(), "jackpot");
    ASSERT_EQ(content->attachments().size(), 1u);
    const UNNotificationAttachment& attachment = *content->attachments().front();
    EXPECT_EQ(attachment.identifier(), "");
    // The server sends image/png, but the media type "image" is looked at first and gives ".jpg".
    EXPECT_TRUE(attachment.URL()->path().ends_with(".jpg")) << attachment.URL()->path();
    EXPECT_EQ(fileText(attachment.URL()->path()), "PNG bytes");
    EXPECT_EQ(server_.requestCount(), 1);
}

TEST_F(MediaDownloadTest, TheFileIsNamedByTheMediaTypeOrElseTheMimeType) {
    // The MIME type counts only when the media type is not one of the three known words, which are
    // matched with case: "IMAGE" falls through to image/png and gives ".png". "photo" with
    // application/octet-stream leaves "." alone, and the file is refused. The empty body is
    // refused although its name would end in ".jpg".
    const struct {
        const char* route;
        const char* mediaType;
        std::optional<std::string> extension;  // none: the platform refuses the file
    } cases[] = {
        {"/image", "image", ".jpg"},        {"/gif", "video", ".mp4"},
        {"/gif", "audio", ".mp3"},          {"/gif", "sticker", ".gif"},
        {"/jpeg", "photo", ".jpeg"},        {"/image", "IMAGE", ".png"},
        {"/octets", "photo", std::nullopt}, {"/empty", "image", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.route << " " << c.mediaType);
        Strong<UNNotificationContent> content = deliver(payload(server_.url(c.route), c.mediaType));
        ASSERT_TRUE(content);
        EXPECT_EQ(content->threadIdentifier(), "jackpot");
        if (!c.extension) {
            EXPECT_TRUE(content->attachments().empty());
            continue;
        }
        ASSERT_EQ(content->attachments().size(), 1u);
        const std::string path = content->attachments().front()->URL()->path();
        EXPECT_TRUE(path.ends_with(*c.extension)) << path;
        // Catches an extension added twice, such as ".jpg.jpg", which the check above would let
        // pass.
        EXPECT_FALSE(path.ends_with(*c.extension + *c.extension)) << path;
    }
}

TEST_F(MediaDownloadTest, AnErrorPageIsSavedAndOffered) {
    // The HTTP status plays no part: the type "image" names the saved page ".jpg", and it is
    // attached like a picture.
    Strong<UNNotificationContent> accepted = deliver(payload(server_.url("/missing"), "image"));
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->attachments().size(), 1u);
    EXPECT_EQ(fileText(accepted->attachments().front()->URL()->path()), "<html>Not found</html>");

    // "banner" is no known media type and text/html no known MIME type, so the name ends in "."
    // and no attachment can be made.
    Strong<UNNotificationContent> refused = deliver(payload(server_.url("/missing"), "banner"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->attachments().empty());
    EXPECT_EQ(refused->threadIdentifier(), "jackpot");
}

TEST_F(MediaDownloadTest, AFailedDownloadHandsBackWithoutAnAttachment) {
    std::string unanswered;
    {
        // The server lives only for this block. Its URL stays well formed, but nothing listens on
        // the port afterwards, so the connection fails.
        LocalHTTPServer gone([](httplib::Server&) {});
        unanswered = gone.url("/image");
    }
    for (const std::string& url : {unanswered, std::string("ftp://127.0.0.1/image")}) {
        SCOPED_TRACE(url);
        Strong<UNNotificationContent> content = deliver(payload(url, "image"));
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->attachments().empty());
        EXPECT_EQ(content->threadIdentifier(), "jackpot");
    }
}

TEST_F(MediaDownloadTest, TheExpiryDuringTheDownloadHandsBackAndTheLateCompletionDoesNot) {
    // The answer is held back, so the download cannot finish before the expiry, whatever the
    // timing.
    HeldResponse held("slow bytes", "image/jpeg");
    LogCapture log;
    HandBacks handBacks;
    Strong<NotificationService> service = makeService();
    Strong<UNNotificationRequest> request =
        requestWithUserInfo(payload(held.url("/slow"), "image"));
    service->didReceiveNotificationRequest(request.get(), handBacks.handler());
    EXPECT_EQ(handBacks.count(), 0u);

    service->serviceExtensionTimeWillExpire();
    ASSERT_EQ(handBacks.count(), 1u);
    Strong<UNNotificationContent> content = handBacks.waitFor(1)->front();
    EXPECT_TRUE(content->attachments().empty());
    // The thread is set before the download starts, so it is already in the copy that the expiry
    // hands back.
    EXPECT_EQ(content->threadIdentifier(), "jackpot");

    ASSERT_TRUE(held.answer());
    // Without this wait, the checks below could pass merely because the completion had not run
    // yet.
    ASSERT_TRUE(probe_.waitForCompletions(1));
    EXPECT_EQ(handBacks.count(), 1u);
    // The late completion must not touch the copy either, as that content has already gone to the
    // handler.
    EXPECT_TRUE(service->bestAttemptContent()->attachments().empty());
    // Only the request step logs; the download, the attachment and the expiry write nothing.
    const std::vector<std::string> lines = log.texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[CleverTap] Not recording push impression");
    EXPECT_TRUE(lines[1].starts_with("[CleverTap]/notificationService: userInfo={")) << lines[1];
}

TEST_F(MediaDownloadTest, AnExpiryAfterTheDownloadDoesNothing) {
    HandBacks handBacks;
    Strong<NotificationService> service = makeService();
    Strong<UNNotificationRequest> request =
        requestWithUserInfo(payload(server_.url("/image"), "image"));
    service->didReceiveNotificationRequest(request.get(), handBacks.handler());
    // Waiting for the completion fixes the order, so the expiry is sure to come second.
    ASSERT_TRUE(probe_.waitForCompletions(1));
    service->serviceExtensionTimeWillExpire();
    auto contents = handBacks.waitFor(1);
    ASSERT_TRUE(contents);
    // waitFor(1) answers the contents received so far, so a second hand-back by the expiry would
    // show as 2.
    EXPECT_EQ(contents->size(), 1u);
    EXPECT_EQ(contents->front()->attachments().size(), 1u);
}

TEST_F(MediaDownloadTest, EachCompletionHandsBackItsOwnRequest) {
    // Held here rather than in a server's handler: two requests served at once trip
    // ThreadSanitizer inside the HTTP library.
    HeldResponse held("slow bytes", "image/jpeg");
    HandBacks first;
    HandBacks second;
    Strong<NotificationService> service = makeService();
    Strong<UNNotificationRequest> slow =
        requestWithUserInfo(payload(held.url("/slow"), "image", "first"));
    Strong<UNNotificationRequest> fast =
        requestWithUserInfo(payload(server_.url("/gif"), "sticker", "second"));
    service->didReceiveNotificationRequest(slow.get(), first.handler());
    // The second request takes the first one's place as the request in hand while the first
    // download still waits. The first can then be handed back only by its own completion.
    service->didReceiveNotificationRequest(fast.get(), second.handler());

    auto fastContents = second.waitFor(1);
    ASSERT_TRUE(fastContents);
    EXPECT_EQ(fastContents->front()->threadIdentifier(), "second");
    ASSERT_EQ(fastContents->front()->attachments().size(), 1u);
    EXPECT_EQ(fileText(fastContents->front()->attachments().front()->URL()->path()), "GIF bytes");
    service->serviceExtensionTimeWillExpire();  // the request in hand went back already
    // The expiry looks only at the request in hand, so the slow one must not have gone back early
    // without its attachment.
    EXPECT_EQ(first.count(), 0u);

    ASSERT_TRUE(held.answer());
    auto slowContents = first.waitFor(1);
    ASSERT_TRUE(slowContents);
    // The thread, file and handler all belong to the first request, which shows that the
    // completion kept that request rather than asking the instance for its current one.
    EXPECT_EQ(slowContents->front()->threadIdentifier(), "first");
    ASSERT_EQ(slowContents->front()->attachments().size(), 1u);
    EXPECT_EQ(fileText(slowContents->front()->attachments().front()->URL()->path()), "slow bytes");
    // Both downloads are over before the final counts, so a stray second hand-back from either
    // would be seen.
    ASSERT_TRUE(probe_.waitForCompletions(2));
    EXPECT_EQ(first.count(), 1u);
    EXPECT_EQ(second.count(), 1u);
}

TEST_F(MediaDownloadTest, TheDownloadAndTheExpiryRaceToOneHandBack) {
    constexpr std::size_t kRounds = 25;
    // One run would show only one order of the two threads; repeating it gives both orders a
    // chance.
    for (std::size_t round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        HandBacks handBacks;
        Strong<NotificationService> service = makeService();
        Strong<UNNotificationRequest> request =
            requestWithUserInfo(payload(server_.url("/image"), "image"));
        service->didReceiveNotificationRequest(request.get(), handBacks.handler());
        // The expiry follows with no wait between, so it competes with the completion on the
        // download's queue.
        service->serviceExtensionTimeWillExpire();
        // The probe counts over the whole test, not per round: round 0 waits for 1 completion,
        // round 24 for 25. The wait also ensures that the losing side has finished before the
        // comparison.
        ASSERT_TRUE(probe_.waitForCompletions(round + 1));
        auto contents = handBacks.waitFor(1);
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->size(), 1u);
        // Whichever came first, the content shown and the copy agree.
        EXPECT_EQ(contents->front()->attachments().size(),
                  service->bestAttemptContent()->attachments().size());
    }
}

}  // namespace
}  // namespace pushwren::testing
