/*
 * Runs LocalModelServer against stub servers over real connections, in both dialects, and checks
 * the state it reports, the text it streams and how each answer ends. use() writes the preferences
 * and reloads, probed() runs a probe to its answer, and stream() starts an answer whose callbacks
 * fill a shared Streamed. A stub has to be started before use() gets its address. Replies arrive
 * through the Qt event loop and are waited for, while probe freshness and the silence limit run on
 * a manual clock that moves only when a test advances it.
 */
#include "Skerrow/Platform/LocalModelServer.h"
#include "SkerrowKit/Features/Assistant/ModelAnswerReader.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ModelServerStub.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

using namespace skerrow;
using test::ModelServerStub;
using State = TextAssist::ModelState;
using TextAssist::ModelError;

namespace {

/// What a stream handed over: its snapshots in order, and how it ended.
struct Streamed {
    // Each entry is the whole answer so far, not the piece just added, so back() is the full text
    // once the answer ended well.
    std::vector<std::string> snapshots;
    bool ended = false;
    // Empty while the answer runs and also after a good end, so it tells something only once
    // `ended` is true.
    std::optional<ModelError> error;
};

class LocalModelServerTest : public ::testing::Test {
protected:
    /// The model server at `address`, with the model named when one is.
    void use(const std::string& address, const std::string& model = {}, bool remote = false)
    {
        // All three keys are written on each call, so a model name or a consent from an earlier
        // use() in the same test does not linger: the defaults clear them. The reload comes last,
        // when the values belong together.
        preferences.set(LocalModelSettings::addressKey, address);
        preferences.set(LocalModelSettings::modelKey, model);
        preferences.set(LocalModelSettings::remoteKey, remote);
        server->reload();
    }

    /// The state once a probe after this call answered.
    State probed()
    {
        // Connected before the probe starts, so the signal is not missed however soon it comes.
        bool answered = false;
        const auto connection = QObject::connect(server.get(), &LocalModelServer::probed, [&] { answered = true; });
        server->probeNow();
        EXPECT_TRUE(test::waitUntil([&] { return answered; }));
        // The slot writes to the local `answered` by reference. Left connected, a later probe
        // would write to a variable that no longer exists.
        QObject::disconnect(connection);
        return server->state();
    }

    // The callbacks share ownership of the result, so they may still run after the test let go of
    // it. Snapshots and the end arrive later, from the event loop; the caller waits for what it
    // needs.
    std::shared_ptr<Streamed> stream(const std::string& prompt = "Diga oi.", OnDeviceModel::Cancel* cancel = nullptr)
    {
        auto streamed = std::make_shared<Streamed>();
        auto stop = server->stream(
            "Responda curto.", prompt, [streamed](const std::string& text) { streamed->snapshots.push_back(text); },
            [streamed](std::optional<ModelError> error) {
                streamed->ended = true;
                streamed->error = error;
            });
        // Without a `cancel` to fill, the stop action is simply destroyed here. That does not stop
        // the answer: streamedToItsEnd() relies on it running on.
        if (cancel) *cancel = std::move(stop);
        return streamed;
    }

    std::shared_ptr<Streamed> streamedToItsEnd(const std::string& prompt = "Diga oi.")
    {
        auto streamed = stream(prompt);
        EXPECT_TRUE(test::waitUntil([&] { return streamed->ended; }));
        return streamed;
    }

    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    // Declared last and so destroyed first, while the preferences and the scheduler handed to it
    // still exist. It is held by pointer so that a test can end it early.
    std::unique_ptr<LocalModelServer> server = std::make_unique<LocalModelServer>(
        LocalModelServer::Context{preferences, scheduler});
};

}  // namespace

TEST_F(LocalModelServerTest, bothDialectsStreamTheAnswerIntoSnapshotsAndWholeAnswers)
{
    // The same server object serves both rounds: use() points it at the new stub, so nothing of
    // the first dialect may stick.
    for (const auto dialect : {ModelDialect::ollama, ModelDialect::openAI}) {
        ModelServerStub stub(dialect);
        stub.models = {"qwen2.5:3b", "llama3.2:latest"};
        ASSERT_TRUE(stub.start());
        use(stub.address(), "llama3.2:latest");
        ASSERT_EQ(probed(), State::available);

        // Quotes and a line break in the prompt make the comparison of the body below cover JSON
        // escaping as well.
        const auto streamed = streamedToItsEnd("Diga \"oi\".\n");
        EXPECT_EQ(streamed->error, std::nullopt);
        EXPECT_EQ(streamed->snapshots.back(), "Olá, mundo.");
        // Starts at 1 because each snapshot is compared with the one before it: "Olá" may be
        // followed by "Olá, mundo.", never by a text that takes something back.
        for (std::size_t i = 1; i < streamed->snapshots.size(); ++i) {
            EXPECT_TRUE(streamed->snapshots[i].starts_with(streamed->snapshots[i - 1]));
        }

        const auto chats = stub.chats();
        ASSERT_EQ(chats.size(), 1u);
        EXPECT_EQ(chats[0].method, "POST");
        EXPECT_EQ(chats[0].headers.at("content-type"), "application/json");
        // Compared as parsed JSON, so key order and spacing do not matter. The expected body is
        // the same for both dialects.
        EXPECT_EQ(parseJSONObject(chats[0].body), nlohmann::json::parse(R"({"model":"llama3.2:latest","stream":true,
            "messages":[{"role":"system","content":"Responda curto."},{"role":"user","content":"Diga \"oi\".\n"}]})"));

        // Stays empty until the callback runs, which tells "no answer yet" from an empty one.
        // std::get then throws if the answer holds something other than text.
        std::optional<OnDeviceModel::Answer> whole;
        server->respond("Resuma.", "Um texto.", [&](OnDeviceModel::Answer answer) { whole = std::move(answer); });
        ASSERT_TRUE(test::waitUntil([&] { return whole.has_value(); }));
        EXPECT_EQ(std::get<std::string>(*whole), "Olá, mundo.");
    }
}

TEST_F(LocalModelServerTest, theStateIsWhatTheServerServes)
{
    // Started and closed again to get an address that was valid a moment ago and on which nothing
    // listens now.
    ModelServerStub gone(ModelDialect::ollama);
    ASSERT_TRUE(gone.start());
    const std::string closed = gone.address();
    gone.close();
    // An empty `model` means none is named, and then anything the server lists will do. A name
    // without its tag matches a listed one with it: "llama3.2" finds "llama3.2:latest", but not
    // "qwen2.5:3b", which gives modelNotReady.
    const struct {
        const char* name;
        ModelDialect dialect;
        std::vector<std::string> models;
        bool loading;
        std::string model;
        State expected;
    } cases[] = {
        {"the first listed", ModelDialect::ollama, {"llama3.2:latest"}, false, "", State::available},
        {"a name without its tag", ModelDialect::ollama, {"llama3.2:latest"}, false, "llama3.2", State::available},
        {"the chosen one not pulled", ModelDialect::ollama, {"qwen2.5:3b"}, false, "llama3.2", State::modelNotReady},
        {"nothing pulled", ModelDialect::ollama, {}, false, "", State::modelNotReady},
        {"llama.cpp's one model", ModelDialect::openAI, {"gemma-3-4b.gguf"}, false, "", State::available},
        {"llama.cpp still loading", ModelDialect::openAI, {"gemma-3-4b.gguf"}, true, "", State::modelNotReady},
        {"a list without the chosen one",
         ModelDialect::openAI,
         {"gemma-3-4b.gguf"},
         false,
         "phi",
         State::modelNotReady},
    };
    for (const auto& c : cases) {
        ModelServerStub stub(c.dialect);
        stub.models = c.models;
        stub.loading = c.loading;
        ASSERT_TRUE(stub.start());
        use(stub.address(), c.model);
        EXPECT_EQ(probed(), c.expected) << c.name;
    }

    // Nothing listening where the user pointed, or something that is no model server: switched off.
    use(closed);
    // A silent address and a foreign server give the same state; only the outcome of the last
    // probe tells them apart.
    EXPECT_EQ(probed(), State::appleIntelligenceOff);
    EXPECT_EQ(server->lastProbe()->outcome, LocalModelProbe::Outcome::silent);
    ModelServerStub web(ModelDialect::openAI);
    web.foreign = true;
    ASSERT_TRUE(web.start());
    use(web.address());
    EXPECT_EQ(probed(), State::appleIntelligenceOff);
    EXPECT_EQ(server->lastProbe()->outcome, LocalModelProbe::Outcome::foreign);
}

TEST_F(LocalModelServerTest, aReadFindsOutInTheBackgroundAndAsksAgainOnlyAfterAFewSeconds)
{
    ModelServerStub stub(ModelDialect::ollama);
    ASSERT_TRUE(stub.start());
    // No probeNow() in this test: the first read of the state has to start the probe by itself.
    preferences.set(LocalModelSettings::addressKey, stub.address());
    server->reload();
    int changes = 0;
    QObject::connect(server.get(), &OnDeviceModel::stateChanged, [&] { ++changes; });

    // The read answers at once with what was known; the answer comes later, and says so.
    EXPECT_NE(server->state(), State::available);
    // The condition reads the state again and again, but the manual clock stands still, so all
    // these reads fall within one fresh period and cost a single request.
    ASSERT_TRUE(test::waitUntil([&] { return server->state() == State::available; }));
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < 20; ++i) server->state();
    // One second short of the limit, so the listing is still fresh and the count stays at 1.
    scheduler.advance(LocalModelProbe::freshSeconds - 1);
    server->state();
    QCoreApplication::processEvents();
    EXPECT_EQ(stub.count("/api/tags"), 1);

    // Brings the age to exactly freshSeconds, which already counts as stale: this read sends the
    // second request.
    scheduler.advance(1);
    server->state();
    ASSERT_TRUE(test::waitUntil([&] { return stub.count("/api/tags") == 2; }));
    // The model went away meanwhile: the next answer says so.
    stub.models = {};
    // Makes the last listing stale, so that the reads below ask again. Until that answer is in,
    // they still return the old state.
    scheduler.advance(LocalModelProbe::freshSeconds);
    ASSERT_TRUE(test::waitUntil([&] { return server->state() == State::modelNotReady; }));
    // One change to available and one to modelNotReady. A listing that leaves the state as it was
    // is not announced.
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalModelServerTest, everyFailureEndsTheAnswerAsTheViewsShowIt)
{
    // The one reply in the table that becomes contextExceeded, which is told apart from the other
    // error statuses.
    const std::string contextError =
        R"({"error":{"code":400,"message":"the request exceeds the available context size, try increasing it","type":"exceed_context_size_error"}})";
    const struct {
        const char* name;
        ModelServerStub::Answer answer;
        // 0 marks the rows in which the stream itself goes wrong instead of an error status coming
        // back. The check for a new probe below depends on it.
        int status;
        std::string body;
        ModelError expected;
    } cases[] = {
        {"dropped mid-answer", ModelServerStub::Answer::dropped, 0, {}, ModelError::otherType},
        {"a malformed line", ModelServerStub::Answer::malformed, 0, {}, ModelError::otherType},
        {"ten megabytes", ModelServerStub::Answer::huge, 0, {}, ModelError::otherType},
        {"context too long", ModelServerStub::Answer::status, 400, contextError, ModelError::contextExceeded},
        {"server error", ModelServerStub::Answer::status, 500, R"({"error":"CUDA error"})", ModelError::otherType},
        {"model gone", ModelServerStub::Answer::status, 404, R"({"error":"model 'x' not found"})",
         ModelError::otherType},
    };
    for (const auto dialect : {ModelDialect::ollama, ModelDialect::openAI}) {
        for (const auto& c : cases) {
            ModelServerStub stub(dialect);
            stub.answer = c.answer;
            stub.status = c.status;
            stub.errorBody = c.body;
            ASSERT_TRUE(stub.start());
            use(stub.address());
            ASSERT_EQ(probed(), State::available) << c.name;
            // Counted after the probe has answered. The manual clock does not move in this test,
            // so a higher count later comes from the failed answer and not from a listing gone
            // stale.
            const int probes = stub.count(ModelServerDialect::listPath(dialect));

            const auto streamed = streamedToItsEnd();
            EXPECT_EQ(streamed->error, c.expected) << c.name;
            // Nothing may have been streamed at all, and back() on an empty vector is undefined,
            // hence the 0. The limit matters for the row whose answer runs to megabytes.
            EXPECT_LE(streamed->snapshots.empty() ? 0 : streamed->snapshots.back().size(),
                      ModelAnswerReader::maxAnswerBytes)
                << c.name;
            // A reply that is no answer may mean the server changed: it is asked again.
            if (c.status != 0) {
                EXPECT_TRUE(test::waitUntil([&] { return stub.count(ModelServerDialect::listPath(dialect)) > probes; }))
                    << c.name;
            }
            // Waited for while the stub still exists: a failed answer must not leave its
            // connection open.
            EXPECT_TRUE(test::waitUntil([&] { return stub.open() == 0; })) << c.name;
        }
    }
    // None of these failures is logged; they reach the caller through the error alone.
    EXPECT_TRUE(test::takeWarnings().isEmpty());
}

TEST_F(LocalModelServerTest, aSlowAnswerShowsWhatCameAndASilentOneTimesOut)
{
    ModelServerStub stub(ModelDialect::openAI);
    stub.answer = ModelServerStub::Answer::held;
    ASSERT_TRUE(stub.start());
    use(stub.address());
    ASSERT_EQ(probed(), State::available);

    // The stub sends the first piece and holds back the rest until release(), so the text must
    // show before the answer is complete.
    const auto streamed = stream();
    ASSERT_TRUE(test::waitUntil([&] { return !streamed->snapshots.empty(); }));
    EXPECT_EQ(streamed->snapshots.back(), "Olá");
    EXPECT_FALSE(streamed->ended);
    stub.release();
    ASSERT_TRUE(test::waitUntil([&] { return streamed->ended; }));
    EXPECT_EQ(streamed->snapshots.back(), "Olá, mundo.");
    EXPECT_EQ(streamed->error, std::nullopt);

    // A server that reads the request and never answers ends it once its silence passes the limit.
    stub.answer = ModelServerStub::Answer::silent;
    const auto silent = stream();
    // The held chat was the first, this is the second. The clock may move only once the request
    // has arrived, or the silence measured would not be that of a server already asked.
    ASSERT_TRUE(test::waitUntil([&] { return stub.chats().size() == 2; }));
    // One second before the limit nothing has ended; the single second added below reaches it
    // exactly, and that is enough.
    scheduler.advance(LocalModelServer::answerSilenceSeconds - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(silent->ended);
    scheduler.advance(1);
    ASSERT_TRUE(test::waitUntil([&] { return silent->ended; }));
    EXPECT_EQ(silent->error, ModelError::otherType);
    EXPECT_TRUE(test::waitUntil([&] { return stub.open() == 0; }));
}

TEST_F(LocalModelServerTest, aCancelledAnswerClosesItsConnectionAndSaysNothingMore)
{
    ModelServerStub stub(ModelDialect::ollama);
    stub.answer = ModelServerStub::Answer::held;
    ASSERT_TRUE(stub.start());
    use(stub.address());
    ASSERT_EQ(probed(), State::available);

    OnDeviceModel::Cancel cancel;
    const auto streamed = stream("Diga oi.", &cancel);
    ASSERT_TRUE(test::waitUntil([&] { return !streamed->snapshots.empty(); }));
    // Cancelled midway, after the first snapshot, so there is an open connection to close and a
    // rest of the answer to hold back.
    cancel();
    EXPECT_TRUE(test::waitUntil([&] { return stub.open() == 0; }));
    stub.release();
    // Passes the whole silence limit: a timeout still armed for the cancelled answer would end it
    // with an error now.
    scheduler.advance(LocalModelServer::answerSilenceSeconds);
    QCoreApplication::processEvents();
    EXPECT_EQ(streamed->snapshots.size(), 1u);
    // Cancelling is not reported as an end: neither callback runs again, so whoever cancels must
    // not wait for one.
    EXPECT_FALSE(streamed->ended);

    // A server that goes away with requests on their way: nothing of them runs afterwards.
    const auto orphan = stream();
    // The cancelled chat still counts, so 2 means that the new request has reached the stub.
    ASSERT_TRUE(test::waitUntil([&] { return stub.chats().size() == 2; }));
    // Destroys the server with a request on its way. The test still holds `orphan`, so it can see
    // that no callback came.
    server.reset();
    stub.release();
    QCoreApplication::processEvents();
    EXPECT_FALSE(orphan->ended);
}

TEST_F(LocalModelServerTest, aUnixSocketServesAsTheLoopbackDoes)
{
    // Declared before the stub, so the stub and its socket go first and the folder is removed
    // after them.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("llama.sock"));
    ModelServerStub stub(ModelDialect::openAI);
    ASSERT_TRUE(stub.startSocket(path));
    use("unix:" + path.toStdString());
    ASSERT_EQ(probed(), State::available);
    EXPECT_EQ(streamedToItsEnd()->snapshots.back(), "Olá, mundo.");
    // A socket path has no host name to send, so the request names localhost.
    EXPECT_EQ(stub.chats().at(0).headers.at("host"), "localhost");
}

TEST_F(LocalModelServerTest, onlyThisComputerIsAskedWithoutConsentAndOnlyATrustedOneOverTLS)
{
    // An address that is no loopback one, without the user's consent: nothing is asked, nothing is sent. Linux
    // takes 0.0.0.0 to this very machine, so the stub would hear of anything that went.
    ModelServerStub stub(ModelDialect::ollama);
    ASSERT_TRUE(stub.start());
    const std::string unspecified = "http://0.0.0.0:" + std::to_string(stub.port());
    use(unspecified, "llama3.2");
    EXPECT_EQ(probed(), State::appleIntelligenceOff);
    EXPECT_EQ(server->lastProbe()->outcome, LocalModelProbe::Outcome::silent);
    const auto refused = streamedToItsEnd();
    // unavailable rather than otherType: the answer is refused before a connection is made, not
    // broken off.
    EXPECT_EQ(refused->error, ModelError::unavailable);
    // Covers the probe as well as the chat, since the stub records both.
    EXPECT_TRUE(stub.requests().empty());
    EXPECT_TRUE(server->runsHere()) << "nothing goes anywhere";
    // Same address and model as before; the consent alone makes the difference.
    use(unspecified, "llama3.2", true);
    EXPECT_EQ(probed(), State::available);
    EXPECT_FALSE(server->runsHere()) << "the views must not say the texts stay here";
    EXPECT_EQ(streamedToItsEnd()->snapshots.back(), "Olá, mundo.");

    // A TLS server whose certificate nobody vouches for is never sent a request.
    QTemporaryDir folder;
    const auto certificate = test::LocalCertificate::make(folder.path().toStdString());
    ASSERT_FALSE(certificate.isNull());
    test::LocalHttpsServer https(certificate);
    ASSERT_TRUE(https.start());
    // A loopback address, so it needs no consent, and use() has just withdrawn it. What stops the
    // probe here is the certificate.
    use("https://127.0.0.1:" + std::to_string(https.serverPort()));
    EXPECT_EQ(probed(), State::appleIntelligenceOff);
    EXPECT_TRUE(https.requests().empty());
    // Discards what the failed handshake may have logged; this test expects nothing of it.
    test::takeWarnings();
}

TEST_F(LocalModelServerTest, anAnswerThatNeverEndsIsEndedAtTheChatsBudget)
{
    ModelServerStub stub(ModelDialect::ollama);
    // The stub keeps sending an error body without end. The clock stands still, so the silence
    // limit cannot end the answer; only the byte budget can.
    stub.answer = ModelServerStub::Answer::flood;
    stub.endless = ModelServerStub::Endless::errorBody;
    ASSERT_TRUE(stub.start());
    use(stub.address());
    ASSERT_EQ(probed(), State::available);
    EXPECT_EQ(streamedToItsEnd()->error, ModelError::otherType);
    const QStringList warnings = test::takeWarnings();
    // Exactly one warning for the whole flood, and it names the limit that was hit.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QString::number(LocalModelServer::answerBytes) + " bytes"))
        << warnings.front().toStdString();
}
