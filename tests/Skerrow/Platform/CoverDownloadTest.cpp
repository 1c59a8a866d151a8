/*
 * Fetches covers with CoverDownload from a local HTTPS server that can answer normally, send
 * without end or trickle. The certificate, server, web session and download are built in that
 * order, each needing the one before. Real network traffic runs on Qt's event loop, while the
 * download's deadline runs on a manual scheduler, so a test decides when time is up. A fetch
 * answers through its callback with the body, or with nothing when there is no cover to use.
 */
#include "Skerrow/Platform/CoverDownload.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace skerrow;
using namespace skerrow::test;
using Behaviour = LocalHttpsServer::Behaviour;

namespace {

class CoverDownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
        // The session is handed the local server's origin and certificate, which is what lets it
        // accept a server whose certificate was made moments ago.
        web = std::make_unique<WebSession>(
            WebSession::Configuration{CoverDownload::deadline, CoverDownload::deadline,
                                      WebSession::TestEndpoint{server->origin(), {certificate.certificate}}});
        covers = std::make_unique<CoverDownload>(*web, scheduler);
    }

    std::string address(const char* path = "/capa.png") const
    {
        return (server->origin().toString() + QLatin1String(path)).toStdString();
    }

    /// What the fetch gave, once it gave anything; `tick` runs while waiting.
    std::optional<std::optional<QByteArray>> fetched(const std::string& url, const std::function<void()>& tick = {})
    {
        // Two layers: the outer one is empty until the callback runs, the inner one is empty when
        // the fetch ended without a cover. Tests check the outer one first, so a fetch that never
        // answered is not taken for a refusal.
        std::optional<std::optional<QByteArray>> result;
        covers->fetch(url, [&](std::optional<QByteArray> body) { result = std::move(body); });
        waitUntil([&] {
            // Runs what is due now without moving the clock, so the scheduler's deadline cannot
            // pass during the wait.
            scheduler.advance(0);
            if (tick) tick();
            return result.has_value();
        });
        return result;
    }

    // Members are destroyed from the bottom up: the download goes before the session and scheduler
    // it was given.
    TempHome home;
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
    ManualScheduler scheduler;
    std::unique_ptr<WebSession> web;
    std::unique_ptr<CoverDownload> covers;
};

}  // namespace

TEST_F(CoverDownloadTest, aCoverOverHttpsArrivesWhole)
{
    server->body = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(1000, 'p');
    const auto result = fetched(address());
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result);
    EXPECT_EQ(**result, server->body);
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests().front().path, "/capa.png");
    EXPECT_FALSE(server->requests().front().headers.contains("cookie"));
}

TEST_F(CoverDownloadTest, anAnswerThatIsNoCoverGivesNothing)
{
    struct Case {
        const char* what;
        int status;
        QByteArray headers;
    };
    const Case cases[] = {
        {"missing", 404, {}},
        {"server error", 500, {}},
        {"redirect, not followed", 302, "Location: http://127.0.0.1:1/outra.png\r\n"},
    };
    // The error answers carry a body too, so an empty result comes from the status and not from a
    // lack of data.
    server->body = "corpo";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->status = c.status;
        server->extraHeaders = c.headers;
        // The server's list grows over the cases, so each one is measured against the count before
        // it.
        const std::size_t before = server->requests().size();
        const auto result = fetched(address());
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::nullopt);
        EXPECT_EQ(server->requests().size(), before + 1) << "one request, nothing followed";
    }
}

TEST_F(CoverDownloadTest, onlyHttpsAddressesAreAsked)
{
    const std::string port = std::to_string(server->origin().port());
    // The first address uses the server's real port, so a plain HTTP attempt would show up in the
    // connection count. The others fail on their scheme, a missing host or not being an address.
    for (const std::string url :
         {"http://127.0.0.1:" + port + "/capa.png", std::string("ftp://127.0.0.1/capa.png"),
          std::string("file:///etc/passwd"), std::string("https:///sem-host.png"), std::string("não é endereço")}) {
        SCOPED_TRACE(url);
        const auto result = fetched(url);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::nullopt);
    }
    EXPECT_EQ(server->connections(), 0);
}

TEST_F(CoverDownloadTest, aHugeCoverIsDroppedAtTheSizeCap)
{
    // The clock stands still in fetched(), so it is the size that ends this download and not the
    // scheduler's deadline.
    server->behaviour = Behaviour::flood;
    const auto result = fetched(address());
    ASSERT_TRUE(result) << "the download never ended";
    EXPECT_EQ(*result, std::nullopt);
    server->stop();
}

TEST_F(CoverDownloadTest, anEndlessCoverIsDroppedAtTheDeadline)
{
    server->behaviour = Behaviour::drip;
    std::optional<std::optional<QByteArray>> result;
    covers->fetch(address(), [&](std::optional<QByteArray> body) { result = std::move(body); });
    // The clock may move only once the request has arrived; otherwise the deadline could pass
    // before any download was under way.
    ASSERT_TRUE(waitUntil([&] { return server->connections() > 0 && !server->requests().empty(); }));
    scheduler.advance(CoverDownload::deadline - 1);
    EXPECT_FALSE(result) << "still within its time";
    // The last second brings the answer within advance() itself, with no wait for the network in
    // between.
    scheduler.advance(1);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::nullopt);
    server->stop();
}
