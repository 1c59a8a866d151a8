/*
 * Drives PhonePushService from end to end: credentials go into a secret store, permission requests
 * go in through tick(), and what comes out is read from a local HTTPS server, from the result text
 * and from the gate that limits attempts. The fixture owns the server, the web session pointed at
 * it, the preferences, the secret store and a clock that moves only when a test sets it. Most
 * tests store credentials and the switch, launch a service, move the clock, tick with pending
 * requests and wait for the send to end before checking anything. Sends and the first credentials
 * read finish asynchronously, so checks on them have to follow a wait.
 */
#include "Skerrow/Agents/PhonePushService.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Support/Json.h"
#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <future>

using namespace skerrow;
using namespace skerrow::test;
using Behaviour = LocalHttpsServer::Behaviour;
using PhonePush::Credentials;
using Saved = PhonePushService::Saved;

namespace {

// These values are also what the leak test searches for in logs, preferences and result texts, so
// each must stay distinctive enough never to turn up there by chance.
const std::string topic = "kqTopicoSecreto_7f3a";
const std::string token = "tk_TokenSecreto.9b1";
const Credentials ntfy{Credentials::Ntfy{"https://push.example.com", topic, token}};
const std::string pushoverUser = "uSegredoDoUsuario0123456789abc";
const std::string pushoverToken = "aSegredoDoAplicativo0123456789";
const std::string botToken = "4242:BotSegredoAAbbCCddEEffGGhhIIjj";
// The tests' times are offsets from this fixed instant, so no outcome of the gate depends on the
// real time of day.
const Date start{1'800'000'000};

// Fills in only the id and the creation time. A request's age is the service's clock minus
// createdAt, so `waiting("b", now - 30)` is exactly 30 s old.
PendingPermission waiting(std::string id, Date createdAt)
{
    PendingPermission request;
    request.id = std::move(id);
    request.createdAt = createdAt;
    return request;
}

/// A store whose first read waits until the test lets it go.
class HeldStore : public MemorySecretStore {
public:
    Lookup read(const SecretName& name) override
    {
        // A promise hands out its future once, so a second read of the same store would throw
        // std::future_error. Use one service per HeldStore, and call release() once or the read
        // never returns.
        m_released.get_future().wait();
        return MemorySecretStore::read(name);
    }
    void release() { m_released.set_value(); }

private:
    std::promise<void> m_released;
};

class PhonePushServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the server is built with the certificate, and its origin is asked for
        // only once it is listening, because the web session needs the final address.
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
        web = std::make_unique<WebSession>(reaching(server->origin()));
    }

    // Starts from the service's own configuration and replaces only the endpoint, so timeouts and
    // redirect handling stay those the service really uses. Requests addressed to push.example.com
    // then arrive at the given origin.
    WebSession::Configuration reaching(const QUrl& origin) const
    {
        auto configuration = PhonePushService::webConfiguration();
        configuration.testEndpoint = WebSession::TestEndpoint{origin, {certificate.certificate}};
        return configuration;
    }

    /// A service as at launch, its stored credentials read.
    std::unique_ptr<PhonePushService> launch(Preferences& defaults, SecretStore& store)
    {
        // The clock lambda reads the fixture's `now` at each call, so assigning `now` moves time
        // for a service that is already running.
        auto service = std::make_unique<PhonePushService>(defaults, store, *web, [this] { return now; });
        QObject::connect(service.get(), &PhonePushService::lastResultChanged,
                         [this](const QString& result) { results.push_back(result.toStdString()); });
        // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(waitUntil([&] { return service->credentialsLoaded(); }));
        return service;
    }
    std::unique_ptr<PhonePushService> launch() { return launch(preferences, secrets); }

    // The item is written before the launch because the service reads its credentials as it
    // starts; a later write straight to the store would not be the one it loaded.
    std::unique_ptr<PhonePushService> launchWith(const Credentials& credentials)
    {
        secrets.write(PhonePushService::secretName(), credentials.encoded());
        preferences.set(PhonePush::enabledKey, true);
        return launch();
    }

    /// Lets an automatic notice end, and returns its outcome.
    std::string settle(PhonePushService& service)
    {
        // Returns at once with the previous text if nothing is being sent, so a test that must
        // prove a send happened checks sending() or the server's requests as well.
        EXPECT_TRUE(waitUntil([&] { return !service.sending(); }));
        return service.lastResult().toStdString();
    }
    /// The outcome shown after `count` outcomes in all.
    std::string outcome(std::size_t count)
    {
        // Counts signals instead of comparing texts, so the same text twice in a row is still seen
        // as two outcomes. `count` starts at 1 and covers every service launched through launch()
        // in the test.
        EXPECT_TRUE(waitUntil([&] { return results.size() >= count; }));
        return results.size() >= count ? results[count - 1] : "(none)";
    }

    TempHome home;
    MemoryPreferences preferences;
    MemorySecretStore secrets;
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
    std::unique_ptr<WebSession> web;
    Date now = start;
    // Filled by the connection made in launch(), in order of arrival. Services that a test
    // constructs directly add nothing here.
    std::vector<std::string> results;
};

}  // namespace

TEST_F(PhonePushServiceTest, readsTheStoredCredentialsOffTheMainThread)
{
    struct Row {
        std::optional<std::string> stored;
        std::optional<SecretStore::Status> failure;
        std::optional<Credentials> credentials;
    };
    // Columns are the stored item, the store's failure and the credentials expected. An ntfy item
    // without a topic, text that is not JSON, a missing item and an unreachable store must all end
    // as no credentials, with loading still reported as finished.
    const Row rows[] = {
        {ntfy.encoded(), std::nullopt, ntfy},
        {R"({"ntfy":{"server":"https://push.example.com"}})", std::nullopt, std::nullopt},
        {"not json", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {ntfy.encoded(), SecretStore::Status::unavailable, std::nullopt},
    };
    for (const auto& row : rows) {
        MemorySecretStore store;
        if (row.stored) store.write(PhonePushService::secretName(), *row.stored);
        // Set after the write, so in the last row a good item is present and only the read meets
        // the failure.
        store.failure = row.failure;
        const auto service = launch(preferences, store);
        EXPECT_EQ(service->credentials(), row.credentials) << row.stored.value_or("(none)");
    }
    EXPECT_EQ(PhonePushService::secretName(), (SecretName{"com.vardel.brimlet.phonepush.dev", "credentials"}));

    // A save made while the first read still runs is not undone by it.
    HeldStore held;
    held.MemorySecretStore::write(PhonePushService::secretName(), ntfy.encoded());
    // Built directly, because launch() waits for credentialsLoaded(), which cannot turn true
    // before release() is called.
    PhonePushService service(preferences, held, *web, [this] { return now; });
    const Credentials telegram{Credentials::Telegram{botToken, "-100200"}};
    ASSERT_EQ(service.save(telegram), Saved::saved);
    // A save alone does not count as loading: the flag waits for the first read to come back.
    EXPECT_FALSE(service.credentialsLoaded());
    held.release();
    ASSERT_TRUE(waitUntil([&] { return service.credentialsLoaded(); }));
    EXPECT_EQ(service.credentials(), telegram);
}

TEST_F(PhonePushServiceTest, savesOnlyCredentialsThatGiveARequest)
{
    const auto service = launch();
    EXPECT_FALSE(service->credentials());

    EXPECT_EQ(service->save(ntfy), Saved::saved);
    EXPECT_EQ(service->credentials(), ntfy);
    EXPECT_THAT(secrets.item(PhonePushService::secretName()).value_or(""), EqualsJSON(ntfy.encoded()));

    // Refused: nothing stored, the credentials as they were.
    EXPECT_EQ(service->save(Credentials{Credentials::Ntfy{"https://localhost", topic, std::nullopt}}), Saved::invalid);
    EXPECT_EQ(service->save(Credentials{Credentials::Pushover{"short", pushoverToken}}), Saved::invalid);
    EXPECT_EQ(service->credentials(), ntfy);
    EXPECT_THAT(secrets.item(PhonePushService::secretName()).value_or(""), EqualsJSON(ntfy.encoded()));

    // The keyring out of reach or refusing: the save says so (never that the credentials are wrong) and changes
    // nothing.
    const Credentials pushover{Credentials::Pushover{pushoverUser, pushoverToken}};
    const std::pair<SecretStore::Status, Saved> troubles[] = {
        {SecretStore::Status::unavailable, Saved::storeUnavailable}, {SecretStore::Status::failed, Saved::storeFailed}};
    for (const auto& [status, saved] : troubles) {
        // The failure stays set for both calls below, since forgetting credentials needs the store
        // just as saving them does. Both must report the same trouble and leave the old
        // credentials in use.
        secrets.failure = status;
        EXPECT_EQ(service->save(pushover), saved);
        EXPECT_EQ(service->save(std::nullopt), saved);
        EXPECT_EQ(service->credentials(), ntfy);
    }
    secrets.failure.reset();

    EXPECT_EQ(service->save(pushover), Saved::saved);
    EXPECT_EQ(service->credentials(), pushover);
    EXPECT_EQ(service->save(std::nullopt), Saved::saved);
    EXPECT_FALSE(service->credentials());
    // Saving nullopt deletes the item instead of storing an empty one.
    EXPECT_EQ(secrets.size(), 0u);
    EXPECT_EQ(service->save(std::nullopt), Saved::saved);  // nothing to forget
    // Checking credentials happens locally; no save contacts the push service.
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(PhonePushServiceTest, aRequestThatWaitedTheDelaySendsExactlyOneNotice)
{
    const auto service = launchWith(ntfy);
    const std::vector<PendingPermission> pending = {waiting("a", start)};
    // No delay is set in the preferences, so the default of 30 s applies and all three ages fall
    // short of it.
    for (TimeInterval age : {0.0, 5.0, 25.0}) {
        now = start + age;
        service->tick(pending);
    }
    EXPECT_FALSE(service->sending());
    now = start + 30;
    service->tick(pending);
    // sending() is already true when tick() returns, which lets tests tell a started send from a
    // refused one without waiting.
    EXPECT_TRUE(service->sending());
    EXPECT_EQ(settle(*service), "Aviso enviado.");

    ASSERT_EQ(server->requests().size(), 1u);
    const auto& received = server->requests().front();
    EXPECT_EQ(received.method, "POST");
    // For ntfy the topic is the request path and the token travels only in the authorization
    // header; the body is the fixed message.
    EXPECT_EQ(received.path, QByteArray::fromStdString("/" + topic));
    EXPECT_EQ(received.headers.value("authorization"), QByteArray::fromStdString("Bearer " + token));
    EXPECT_EQ(received.headers.value("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(received.body, QByteArray::fromStdString(std::string(PhonePush::message)));
    EXPECT_EQ(service->gate().notified, (std::set<std::string>{"a"}));

    // Announced once: later ticks while it waits send nothing.
    for (TimeInterval age : {35.0, 95.0, 99.0}) {
        // The attempt was made at 30 s, so by 95 s and 99 s the one-minute spacing has passed.
        // Only the id in the gate's notified set still holds the notice back.
        now = start + age;
        service->tick(pending);
        EXPECT_FALSE(service->sending());
    }
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(PhonePushServiceTest, requestsDueAtTheSameTickShareOneNotice)
{
    const auto service = launchWith(Credentials{Credentials::Pushover{pushoverUser, pushoverToken}});
    now = start + 40;
    // At 40 s the ages are 40, 30 and 10 s. "b" shows that exactly 30 s counts as due, and "fresh"
    // must stay out of the notified set so that it can get a notice of its own later.
    service->tick({waiting("a", start), waiting("b", start + 10), waiting("fresh", start + 30)});
    EXPECT_EQ(settle(*service), "Aviso enviado.");
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests().front().path, "/1/messages.json");
    // The body holds the fixed message and the credentials, and nothing about the requests that
    // are waiting.
    EXPECT_THAT(server->requests().front().body.toStdString(),
                EqualsJSON(R"({"message":"Brimlet: um pedido de permissão espera você no computador.","token":")" +
                           pushoverToken + R"(","user":")" + pushoverUser + R"("})"));
    EXPECT_EQ(service->gate().notified, (std::set<std::string>{"a", "b"}));
}

TEST_F(PhonePushServiceTest, theSwitchTheDelayAndTheCredentialsGateEveryTick)
{
    const auto service = launchWith(ntfy);
    now = start + 30;
    service->tick({waiting("a", start)});
    settle(*service);
    ASSERT_EQ(service->gate().notified, (std::set<std::string>{"a"}));

    // Switched off: nothing is sent, yet answered requests are forgotten.
    preferences.set(PhonePush::enabledKey, false);
    // 170 s after the first attempt, so the spacing cannot be what stops "b". The list no longer
    // holds "a", which is why its mark has to go even with the switch off.
    now = start + 200;
    service->tick({waiting("b", now - 40)});
    EXPECT_TRUE(service->gate().notified.empty());
    preferences.set(PhonePush::enabledKey, "true");  // not a Bool: off
    service->tick({waiting("b", now - 40)});
    EXPECT_FALSE(service->sending());

    // A delay stored as text counts as 30 s.
    preferences.set(PhonePush::enabledKey, true);
    preferences.set(PhonePush::delayKey, "15");
    // At 20 s old, "c" tells the two delays apart: too young for the default 30 s, due once the
    // delay is the number 15.
    service->tick({waiting("c", now - 20)});
    EXPECT_FALSE(service->sending());
    preferences.set(PhonePush::delayKey, 15);
    service->tick({waiting("c", now - 20)});
    EXPECT_TRUE(service->sending());
    settle(*service);

    // Without credentials nothing goes out.
    ASSERT_EQ(service->save(std::nullopt), Saved::saved);
    // Past the spacing since the notice for "c", and "d" is older than the delay, so the missing
    // credentials are the only thing left to stop the send.
    now = now + 120;
    service->tick({waiting("d", now - 40)});
    EXPECT_FALSE(service->sending());
    // One request for "a" and one for "c".
    EXPECT_EQ(server->requests().size(), 2u);
}

TEST_F(PhonePushServiceTest, whileANoticeIsOnItsWayTicksOnlyForget)
{
    // The server takes the request and holds back its answer, which keeps the notice under way
    // while the clock moves on.
    server->behaviour = Behaviour::silent;
    const auto service = launchWith(ntfy);
    now = start + 30;
    service->tick({waiting("a", start), waiting("b", start)});
    // Waits for the request to arrive, so that answerSilent() below has something to answer.
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == 1; }));
    for (TimeInterval later : {61.0, 130.0, 200.0}) {
        now = start + later;
        // "b" is due at each of these ticks and "a" has left the list. A second send must not
        // start while the first is open.
        service->tick({waiting("b", now - 30)});
        EXPECT_TRUE(service->sending());
    }
    // The status has to be set before answerSilent(), which sends the held answer.
    server->status = 503;
    server->answerSilent();
    EXPECT_EQ(settle(*service), "O serviço respondeu 503.");
    EXPECT_EQ(server->requests().size(), 1u);
    // A failed notice marks nothing and counts as an attempt at its end.
    EXPECT_TRUE(service->gate().notified.empty());
    // The notice left at 30 s but ended at 200 s, and the spacing is counted from that end.
    EXPECT_EQ(service->gate().lastAttempt, now);
}

TEST_F(PhonePushServiceTest, attemptsStayAMinuteApartAndTenAnHourAcrossARestart)
{
    // Failed sends count against the limits too, so the history can be filled without a single
    // notice being delivered.
    server->status = 500;
    JsonFilePreferences stored((home.path() / "preferences.json").string());
    secrets.write(PhonePushService::secretName(), ntfy.encoded());
    stored.set(PhonePush::enabledKey, true);
    // launchWith() would set the switch in the in-memory preferences; this test needs it in the
    // file that the second launch reads.
    auto service = launch(stored, secrets);

    // Each call offers a new request that is exactly 30 s old, so it is due and unannounced. False
    // therefore means that the gate refused the attempt.
    const auto attemptAt = [&](PhonePushService& push, TimeInterval offset) {
        now = start + offset;
        push.tick({waiting("r" + std::to_string(int(offset)), now - 30)});
        if (!push.sending()) return false;
        EXPECT_EQ(settle(push), "O serviço respondeu 500.");
        return true;
    };
    EXPECT_TRUE(attemptAt(*service, 0));
    // 59 s after the first attempt is refused, while 60 s passes in the loop below, so the limit
    // is inclusive. The loop adds nine attempts, from 60 s to 540 s, which makes ten in all.
    EXPECT_FALSE(attemptAt(*service, 59));
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(attemptAt(*service, 60.0 * i)) << i;
    EXPECT_EQ(server->requests().size(), 10u);

    // A new launch reads the history and keeps to the same limits.
    service.reset();
    // A second preferences object on the same path, so the history must come from the disk and not
    // from memory.
    JsonFilePreferences reread((home.path() / "preferences.json").string());
    const auto gate = PhonePush::Gate::Stored::decode([&] {
        const auto bytes = reread.data(PhonePush::gateKey).value();
        return std::string(bytes.begin(), bytes.end());
    }());
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->recent.size(), 10u);
    auto again = launch(reread, secrets);
    // 660 s after the last attempt the spacing is long past, so the ten-an-hour limit is what
    // refuses. At 3599 s the attempt made at 0 s still counts; at 3600 s it drops out, nine remain
    // and the next one may go.
    EXPECT_FALSE(attemptAt(*again, 1200));
    EXPECT_FALSE(attemptAt(*again, 3599));
    EXPECT_TRUE(attemptAt(*again, 3600));
    EXPECT_EQ(server->requests().size(), 11u);

    // A history that does not read back starts a fresh gate.
    reread.set(PhonePush::gateKey, Preferences::dataValue({'{', '}'}));
    auto fresh = launch(reread, secrets);
    EXPECT_FALSE(fresh->gate().lastAttempt);
    EXPECT_TRUE(fresh->gate().recent.empty());
}

TEST_F(PhonePushServiceTest, failedSendsSayWhatWentWrong)
{
    LocalHttpsServer elsewhere(certificate);
    ASSERT_TRUE(elsewhere.start());
    server->status = 301;
    // The redirect points at a second working server, so the zero connections below show that it
    // was not followed and that the topic was not passed on.
    server->extraHeaders = "Location: " + elsewhere.origin().toEncoded() + "/" + QByteArray::fromStdString(topic) +
                           "\r\n";
    const auto service = launchWith(ntfy);
    now = start + 30;
    service->tick({waiting("a", start)});
    EXPECT_EQ(settle(*service), "O serviço respondeu 301.");
    EXPECT_EQ(elsewhere.connections(), 0);
    EXPECT_TRUE(service->gate().notified.empty());

    // No server behind the address.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the listener afterwards leaves an address
    // where the connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl refused(QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    web = std::make_unique<WebSession>(reaching(refused));
    const auto offline = launch();
    now = start + 100;  // past the spacing of the first attempt, which the preferences keep
    offline->tick({waiting("b", now - 30)});
    EXPECT_EQ(settle(*offline), "Falha de rede (-1004).");
}

TEST_F(PhonePushServiceTest, aSilentServerTimesOutAndTheIslandKeepsWorking)
{
    server->behaviour = Behaviour::flood;
    auto configuration = reaching(server->origin());
    // The usual 15 s limit for a whole transfer could end the flood while the child processes are
    // still at work.
    configuration.resourceTimeout = 600;
    web = std::make_unique<WebSession>(configuration);
    preferences.set(PhonePush::enabledKey, true);
    secrets.write(PhonePushService::secretName(), ntfy.encoded());

    ManualScheduler scheduler;
    // Desk, sessions, feeds and service all take their time from the scheduler here, so advance()
    // moves them together; the fixture's `now` plays no part until the last section.
    PermissionDesk desk(scheduler, [&] { return start + scheduler.now(); });
    TestSessionFeeds feeds(preferences, UserFolders::fromEnvironment(), scheduler,
                           [&] { return start + scheduler.now(); });
    SessionsService sessions(
        preferences, UserFolders::fromEnvironment(), scheduler, [&] { return start + scheduler.now(); }, desk,
        feeds.feeds());
    PhonePushService service(preferences, secrets, *web, [&] { return start + scheduler.now(); });
    ASSERT_TRUE(waitUntil([&] { return service.credentialsLoaded(); }));
    // Here the desk's own expiry check calls tick(), in place of the direct calls in the other
    // tests.
    QObject::connect(&desk, &PermissionDesk::expiryChecked, &service, &PhonePushService::tick);
    sessions.start();

    const std::string request =
        R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp/proj","tool_name":"Bash",)"
        R"("tool_input":{"command":"ls","description":"Lista"}})";
    ChildProcess first({BRIMLET_HOOK_PATH}, request);
    ASSERT_TRUE(waitUntil([&] { return desk.pendingPermissions().size() == 1; }));
    // Six steps of 5 s bring the first request to the 30 s delay.
    for (int step = 0; step < 6; ++step) scheduler.advance(5);
    ASSERT_TRUE(service.sending());
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == 1; }));

    // The body pours in, and the island still takes and answers the next request.
    ChildProcess second({BRIMLET_HOOK_PATH}, request);
    ASSERT_TRUE(waitUntil([&] { return desk.pendingPermissions().size() == 2; }));
    // back() is the second request. The first stays pending, so its child keeps waiting until it
    // is answered further down.
    desk.answer({desk.pendingPermissions().back().id, PermissionDecision::allow});
    ASSERT_TRUE(waitUntil([&] { return !second.running(); }));
    ASSERT_TRUE(second.finish());
    EXPECT_NE(second.output().find("allow"), std::string::npos);
    EXPECT_TRUE(service.sending());

    // Cuts the connection in the middle of the body, which is reported as a network failure and
    // not as a status.
    server->stop();
    ASSERT_TRUE(waitUntil([&] { return !service.sending(); }));
    EXPECT_EQ(service.lastResult(), "Falha de rede (-1005).");
    desk.answer({desk.pendingPermissions().front().id, PermissionDecision::deny});
    EXPECT_TRUE(first.finish());

    // A server that never answers: the notice times out after the request's 10 s without progress.
    server->behaviour = Behaviour::silent;
    auto quick = reaching(server->origin());
    // Shortened so that the test need not wait the full 10 s. Since both timeouts are overridden
    // in this test, the service's real values are checked separately at the end.
    quick.requestTimeout = 0.3;
    web = std::make_unique<WebSession>(quick);
    const auto silent = launchWith(ntfy);
    now = start + 1000;  // past the spacing of the first attempt, which the preferences keep
    silent->tick({waiting("c", now - 30)});
    EXPECT_EQ(settle(*silent), "Falha de rede (-1001).");
    EXPECT_EQ(PhonePushService::webConfiguration().requestTimeout, 10);
    EXPECT_EQ(PhonePushService::webConfiguration().resourceTimeout, 15);
}

TEST_F(PhonePushServiceTest, theTestButtonSaysWhyItSendsNothing)
{
    const auto service = launch();
    service->test();
    EXPECT_EQ(service->lastResult(), "Preencha os dados primeiro.");

    // A refused save leaves no credentials behind, so the next press gives the same answer as the
    // first.
    ASSERT_EQ(service->save(Credentials{Credentials::Ntfy{"https://push.example.com", "short", std::nullopt}}),
              Saved::invalid);
    service->test();
    EXPECT_EQ(outcome(2), "Preencha os dados primeiro.");

    // Ignores the switch, and leaves the gate and its stored history as they were.
    ASSERT_EQ(service->save(ntfy), Saved::saved);
    preferences.set(PhonePush::enabledKey, false);
    service->test();
    EXPECT_EQ(outcome(3), "Aviso enviado.");
    EXPECT_FALSE(service->gate().lastAttempt);
    EXPECT_FALSE(preferences.object(PhonePush::gateKey));

    now = start + 9.9;
    // Test sends have a spacing of their own, 10 s from the send at `start`: 9.9 s is refused and
    // 10 s passes. The refused press does not restart the wait.
    service->test();
    EXPECT_EQ(outcome(4), "Espere alguns segundos.");
    now = start + 10;
    server->status = 429;
    service->test();
    EXPECT_EQ(outcome(5), "O serviço respondeu 429.");
    // Of the five presses only the third and the fifth reached the server.
    EXPECT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(server->requests().back().headers.value("authorization"), QByteArray::fromStdString("Bearer " + token));
}

namespace {

// Qt may call a message handler from several threads at once, and the stored credentials are read
// off the main thread, so the list needs a lock.
QMutex capturedLock;
QStringList captured;

// Qt takes a plain function pointer as handler, which cannot capture anything; hence the list and
// its lock at namespace scope.
void captureEverything(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&capturedLock);
    // The category can be null. It is kept with the text so that a secret in a category name would
    // be found as well.
    captured << QString::fromUtf8(context.category ? context.category : "") + ": " + message;
}

}  // namespace

TEST_F(PhonePushServiceTest, secretsNeverReachLogsPreferencesOrTexts)
{
    // Every message of every category, debug lines included.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\n*.info=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureEverything);

    const std::vector<std::string> secretTexts = {topic, token, pushoverUser, pushoverToken, botToken};
    // A real file, so the check below searches the very bytes written to disk.
    JsonFilePreferences stored((home.path() / "preferences.json").string());
    stored.set(PhonePush::enabledKey, true);
    // A broken item that still holds a secret is read and dropped without a word.
    secrets.write(PhonePushService::secretName(), R"({"ntfy":{"server":"https://push.example.com","token":")" + token);
    std::vector<std::string> texts;
    {
        // The inner block destroys the service while the handler is still installed, so messages
        // from its teardown are captured too.
        auto service = launch(stored, secrets);
        // The item breaks off inside the token string, so it does not parse as JSON.
        EXPECT_FALSE(service->credentials());
        ASSERT_EQ(service->save(ntfy), Saved::saved);
        for (int status : {200, 429, 301}) {
            server->status = status;
            // 120 s a round clears the one-minute spacing, so each status gets its own attempt.
            now = now + 120;
            service->tick({waiting("r" + std::to_string(status), now - 30)});
            texts.push_back(settle(*service));
        }
        server->status = 200;
        service->test();
        // Asks for one outcome more than have arrived so far. This works because a real send
        // reports later, through the event loop.
        texts.push_back(outcome(results.size() + 1));
        EXPECT_EQ(service->save(Credentials{Credentials::Pushover{pushoverUser, "bad"}}), Saved::invalid);
        ASSERT_EQ(service->save(Credentials{Credentials::Pushover{pushoverUser, pushoverToken}}), Saved::saved);
        ASSERT_EQ(service->save(Credentials{Credentials::Telegram{botToken, "-1"}}), Saved::saved);
        now = now + 120;
        service->tick({waiting("t", now - 30)});
        texts.push_back(settle(*service));
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("com.vardel.brimlet.*.debug=false"));

    const std::string preferencesFile = readFile(home.path() / "preferences.json");
    // Without the gate's history in the file, the search for secrets below would pass without
    // having looked at anything of note.
    ASSERT_NE(preferencesFile.find(PhonePush::gateKey), std::string::npos);
    const std::string logs = captured.join('\n').toStdString();
    for (const auto& secret : secretTexts) {
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
        EXPECT_EQ(preferencesFile.find(secret), std::string::npos) << secret;
        for (const auto& text : texts) EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
    // Three ticks in the loop, the test button, and the tick with the Telegram credentials.
    EXPECT_EQ(texts, (std::vector<std::string>{"Aviso enviado.", "O serviço respondeu 429.", "O serviço respondeu 301.",
                                               "Aviso enviado.", "Aviso enviado."}));
}

TEST_F(PhonePushServiceTest, credentialsLiveInTheRealSecretServiceUnderTheDevName)
{
    // The keyring is given the address of the bus, so the bus has to be up first; both are
    // destroyed after the services and the store.
    PrivateBus bus(home.path());
    PrivateKeyring keyring(home.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";
    LibsecretStore store;
    {
        const auto service = launch(preferences, store);
        EXPECT_FALSE(service->credentials());
        ASSERT_EQ(service->save(ntfy), Saved::saved);
    }
    // The next launch reads them back; a distribution build's item is another one, never seen here.
    EXPECT_EQ(store.read({"com.vardel.brimlet.phonepush", "credentials"}).status, SecretStore::Status::notFound);
    // The name is written out instead of taken from secretName(), so a change to it shows up here
    // as a missing item.
    const auto lookup = store.read({"com.vardel.brimlet.phonepush.dev", "credentials"});
    ASSERT_EQ(lookup.status, SecretStore::Status::ok);
    EXPECT_THAT(lookup.secret, EqualsJSON(ntfy.encoded()));
    const auto again = launch(preferences, store);
    EXPECT_EQ(again->credentials(), ntfy);

    // A locked keyring: the credentials read as none at launch, and a save fails without touching the item.
    ASSERT_TRUE(keyring.lock());
    // launch() still sees credentialsLoaded() turn true, so a failed read ends the loading instead
    // of leaving it open.
    const auto locked = launch(preferences, store);
    EXPECT_FALSE(locked->credentials());
    EXPECT_EQ(locked->save(Credentials{Credentials::Telegram{botToken, "-1"}}), Saved::storeUnavailable);
    EXPECT_EQ(locked->save(std::nullopt), Saved::storeUnavailable);
    EXPECT_FALSE(locked->credentials());
}
