/*
 * Exercises WebSession end to end against an HTTPS server the tests run themselves. The fixture
 * makes a new certificate and server for each test; reaching() points a session at an origin and
 * tells it which certificate to trust, and outcome() sends one request and keeps the event loop
 * turning until its callback has run. Tests steer the server through its behaviour, status,
 * headers and body, then compare the result handed back with what the server recorded.
 */
#include "Skerrow/Platform/WebSession.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;
using Behaviour = LocalHttpsServer::Behaviour;

namespace {

HttpRequest post(std::string path = "/topic")
{
    HttpRequest request;
    request.method = "POST";
    // The host named here is not where the request lands: the sessions get a TestEndpoint that
    // leads to the local server, which still sees the path.
    request.url = "https://push.example.com" + path;
    request.headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"Authorization", "Bearer tk_1"}};
    // Not plain ASCII on purpose: the last letter takes two bytes in UTF-8, so the body is four
    // bytes and a change of encoding on the way would show at the server.
    request.body = "olá";
    request.timeout = 10;
    return request;
}

// Must match the name the session gives its thread, or the counts below never rise. Linux keeps 15
// characters of a thread name; this one has 11.
constexpr std::string_view webThread = "brimlet.web";

class WebSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // server without checking for it.
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
    }

    // The second part of the endpoint lists the certificates the session accepts. Left empty, the
    // same server is refused, as transferFailuresCarryTheirURLLoadingCodes shows.
    WebSession::Configuration reaching(const QUrl& origin, TimeInterval idle = 10, TimeInterval whole = 15) const
    {
        return {idle, whole, WebSession::TestEndpoint{origin, {certificate.certificate}}};
    }

    /// Sends and waits for the outcome.
    std::optional<WebSession::Result> outcome(WebSession& session, const HttpRequest& request, int waitMs = 10000)
    {
        // Stays empty when the wait runs out, so callers assert it before reading. The callback
        // writes to this local by reference; context is declared after it and so dies first, and a
        // session calls nobody whose context is gone.
        std::optional<WebSession::Result> result;
        QObject context;
        session.send(request, &context, [&](const WebSession::Result& done) { result = done; });
        waitUntil([&] { return result.has_value(); }, waitMs);
        return result;
    }

    // Members are destroyed in reverse order: the server goes before the certificate it was built
    // from, and the folder the certificate was made in goes last.
    TempHome home;
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
};

}  // namespace

TEST_F(WebSessionTest, sendsTheRequestAsItStandsAndReportsTheStatus)
{
    WebSession session(reaching(server->origin()));
    const auto result = outcome(session, post());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded());
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(result->error);

    // Exactly one: a request sent twice would post the message twice.
    ASSERT_EQ(server->requests().size(), 1u);
    const auto& received = server->requests().front();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.path, "/topic");
    EXPECT_EQ(received.body, "olá");
    EXPECT_EQ(received.headers.value("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(received.headers.value("authorization"), "Bearer tk_1");
    EXPECT_FALSE(received.headers.contains("cookie"));

    // An answer of any status is a completed transfer, so error stays empty even for 500. Of these
    // four only 204 lies in the success range.
    for (int status : {204, 429, 500, 404}) {
        server->status = status;
        const auto answered = outcome(session, post());
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->status, status);
        EXPECT_FALSE(answered->error) << status;
        EXPECT_EQ(answered->succeeded(), status == 204);
    }
}

TEST_F(WebSessionTest, theThreadStartsWithTheFirstRequestAndEndsWithTheSession)
{
    // The counts below are relative to this one, so a thread of that name already there does not
    // upset them.
    const int before = threadsNamed(webThread);
    {
        WebSession unused(reaching(server->origin()));
        EXPECT_EQ(threadsNamed(webThread), before);
    }
    {
        WebSession session(reaching(server->origin()));
        const auto result = outcome(session, post());
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->succeeded());
        EXPECT_EQ(threadsNamed(webThread), before + 1);
        // The second request runs on the thread the first one started; the count stays at one more
        // than before.
        EXPECT_TRUE(outcome(session, post()));
        EXPECT_EQ(threadsNamed(webThread), before + 1);
    }
    // The thread is done when the session is; the system reaps it a moment later.
    EXPECT_TRUE(waitUntil([&] { return threadsNamed(webThread) == before; }));
}

TEST_F(WebSessionTest, aRedirectEndsTheRequestAndIsNeverFollowed)
{
    // Shares the certificate the session trusts, so a followed redirect would not be stopped by
    // the handshake and its connection would be counted.
    LocalHttpsServer elsewhere(certificate);
    ASSERT_TRUE(elsewhere.start());
    server->status = 301;
    server->extraHeaders = "Location: " + elsewhere.origin().toEncoded() + "/stolen\r\nSet-Cookie: a=1\r\n";
    WebSession session(reaching(server->origin()));
    const auto result = outcome(session, post());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 301);
    EXPECT_FALSE(result->succeeded());
    // A second request carries no cookie from the first reply.
    server->status = 200;
    ASSERT_TRUE(outcome(session, post()));
    EXPECT_FALSE(server->requests().back().headers.contains("cookie"));
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(WebSessionTest, transferFailuresCarryTheirURLLoadingCodes)
{
    // Port 0 lets the system pick a free port. It is read before close(), since a closed server
    // reports 0, and afterwards nobody listens there, so connecting is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl refused(QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    WebSession nobody(reaching(refused));
    const auto refusal = outcome(nobody, post());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->error, (TransferError{TransferError::Domain::urlLoading, TransferError::cannotConnectToHost}));
    EXPECT_FALSE(refusal->status);

    // A server whose certificate nobody vouches for.
    WebSession untrusting({10, 15, WebSession::TestEndpoint{server->origin(), {}}});
    const auto untrusted = outcome(untrusting, post());
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->error,
              (TransferError{TransferError::Domain::urlLoading, TransferError::secureConnectionFailed}));
    // The handshake fails before anything is sent, so the request and its Authorization header
    // never reached the server.
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(WebSessionTest, silentSlowAndEndlessServersTimeOut)
{
    const TransferError timedOut{TransferError::Domain::urlLoading, TransferError::timedOut};
    struct Row {
        Behaviour behaviour;
        TimeInterval idle;
        TimeInterval whole;
    };
    // Each row can only end by the time-out it names: the other is far away.
    const Row rows[] = {
        {Behaviour::silent, 0.3, 600},
        {Behaviour::drip, 600, 1},
        {Behaviour::flood, 600, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.behaviour));
        server->behaviour = row.behaviour;
        WebSession session(reaching(server->origin(), row.idle, row.whole));
        // The wait of 60 s lies between the short limit and the 600 s one: if the wrong limit were
        // in force, the wait would run out first and leave no result.
        const auto result = outcome(session, post(), 60000);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->error, timedOut);
        // A timed-out result drops a status that had already come: the flooding server does answer
        // 200, as the last test reads from it.
        EXPECT_FALSE(result->status);
        server->stop();
    }
    // The request's own time-out counts when it is the shorter.
    server->behaviour = Behaviour::silent;
    WebSession session(reaching(server->origin(), 600, 600));
    auto quick = post();
    quick.timeout = 0.3;
    const auto result = outcome(session, quick, 60000);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, timedOut);
}

TEST_F(WebSessionTest, aCallerThatIsGoneHearsNothing)
{
    server->behaviour = Behaviour::silent;
    WebSession session(reaching(server->origin()));
    // Lives outside the block, so a callback that wrongly came late would still write to a live
    // variable and be seen.
    bool called = false;
    {
        QObject context;
        session.send(post(), &context, [&](const WebSession::Result&) { called = true; });
    }
    // The request must have reached the server before its connection is cut; otherwise the test
    // would not cover a transfer under way.
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == 1; }));
    // Its connection is cut, which ends the transfer; the next request is answered.
    server->behaviour = Behaviour::answer;
    server->stop();
    // Outcomes come back in the order the transfers end: once a later one is in, the first found no one.
    EXPECT_TRUE(outcome(session, post()));
    EXPECT_FALSE(called);
}

TEST_F(WebSessionTest, aBodyIsKeptUpToTheLimitAndAnEndlessOneCanEndThere)
{
    WebSession session(reaching(server->origin(), 600, 600));
    server->body = "0123456789";
    auto request = post();
    // The body has 10 bytes. A limit of 10 keeps it whole; a limit of 9 gives an empty body, not
    // the first nine bytes, while the status is still reported.
    for (const auto& [keep, kept] : {std::pair<std::size_t, std::string>{10, "0123456789"}, {9, ""}}) {
        request.keepBody = keep;
        const auto result = outcome(session, request);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, kept) << keep;
    }
    // Read to its end, an endless body would only stop at a time-out far away.
    server->behaviour = Behaviour::flood;
    request.keepBody = 1024;
    // Ends the transfer once the body passes 1024 bytes. That counts as an answer, not a failure:
    // the status stays 200, error is empty, and the body is dropped as with any other that is too
    // long.
    request.endPastLimit = true;
    const auto cut = outcome(session, request, 60000);
    ASSERT_TRUE(cut) << "the transfer went past its limit";
    EXPECT_EQ(cut->status, 200);
    EXPECT_FALSE(cut->error);
    EXPECT_EQ(cut->body, "");
    server->stop();
}
