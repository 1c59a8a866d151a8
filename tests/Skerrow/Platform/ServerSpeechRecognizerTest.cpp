/*
 * Drives the speech recogniser from the question whether it can be used, through recording, to the
 * texts it hands back. The fixture joins a stub model server, a private sound server and a clock
 * moved by hand; begin() asks for availability, starts an attempt and collects its texts in heard.
 * Partials come only when a case moves the clock, so the cases can count the requests exactly.
 * They cover availability, partial and final texts, a slow server, failed answers and a missing
 * microphone.
 */
#include "Skerrow/Platform/ServerSpeechRecognizer.h"

#include "Skerrow/Platform/LocalModelServer.h"
#include "SkerrowKit/Features/Assistant/ModelServerUse.h"
#include "SkerrowKit/Features/Assistant/SpeechTranscription.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ModelServerStub.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;
using Availability = VoiceDictation::Availability;

namespace {

// One call of the transcript callback. A final without text is how a failed attempt is told.
struct Heard {
    std::optional<std::string> text;
    bool final = false;
    bool operator==(const Heard&) const = default;
};

/// The recogniser of one message field against a stand-in speech server and a private sound server whose
/// microphone hears what espeak-ng says. The pauses between partials go by the test's clock; the sound server
/// records in real time.
struct ServerSpeechRecognizerTest : ::testing::Test {
    // The order of the members matters: pulse takes its folder from home, and on the way out the
    // recogniser goes before the server, and both before the scheduler and preferences they were
    // given.
    TempHome home;
    PrivatePulse pulse{home.path()};
    ModelServerStub stub{ModelDialect::openAI};
    MemoryPreferences preferences;
    ManualScheduler scheduler;
    std::unique_ptr<LocalModelServer> server;
    std::unique_ptr<ServerSpeechRecognizer> recognizer;
    std::vector<Heard> heard;
    std::optional<SpeechRecognizer::Begin> begun;

    void SetUp() override
    {
        ASSERT_TRUE(pulse.isUp());
        ASSERT_TRUE(pulse.addVoiceMicrophone());
        // The chat model is listed first, so taking simply the first model would show up in the
        // requests.
        stub.models = {"llama3.2", "whisper-1"};
        ASSERT_TRUE(stub.start());
        // Stored before the LocalModelServer is made; a case that changes the address later calls
        // reload().
        preferences.set(ModelServerUse::dictation.addressKey, stub.address());
        server = std::make_unique<LocalModelServer>(
            LocalModelServer::Context{preferences, scheduler, ModelServerUse::dictation});
        recognizer = std::make_unique<ServerSpeechRecognizer>(
            ServerSpeechRecognizer::Context{.server = *server, .scheduler = scheduler, .language = "pt"});
    }

    Availability availability()
    {
        // The facts are read afresh at each call, but what they say of the server is brought up to
        // date by requestPermissions, which asked() goes through first.
        const auto facts = recognizer->facts();
        return VoiceDictation::availability(facts.exists, facts.available, facts.onDevice, facts.speech,
                                            facts.microphone);
    }
    /// What the server says now, as an attempt asks it.
    Availability asked()
    {
        bool answered = false;
        recognizer->requestPermissions([&] { answered = true; });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return availability();
    }
    /// An attempt through to its recording's beginning.
    std::optional<SpeechRecognizer::Begin> begin()
    {
        EXPECT_EQ(asked(), Availability::ready);
        recognizer->begin(
            1,
            [this](int, std::optional<std::string> text, bool final) {
                heard.push_back({std::move(text), final});
            },
            [this](SpeechRecognizer::Begin outcome) { begun = outcome; });
        // The outcome arrives later through the callback. An outcome left from an earlier attempt
        // would end this wait at once, so a case that begins twice resets begun in between.
        EXPECT_TRUE(waitUntil([&] { return begun.has_value(); }));
        return begun;
    }
    /// The pause goes by until a partial is asked for: once a second of the recording is there.
    void partialAsked(std::size_t requests)
    {
        // The clock moves by one pause at each poll while the recording grows in real time,
        // because a pause that ends before enough new audio is there sends nothing. The number is
        // the total the stub has received, not how many more are wanted.
        EXPECT_TRUE(waitUntil([&] {
            if (stub.recordings().size() < requests) scheduler.advance(SpeechTranscription::partialEvery);
            return stub.recordings().size() >= requests;
        })) << "request "
            << requests;
    }
};

TEST_F(ServerSpeechRecognizerTest, TheRecogniserIsThereWhenTheServerListsATranscriptionModel)
{
    EXPECT_EQ(availability(), Availability::ready) << "before asking, the attempt asks";
    EXPECT_EQ(asked(), Availability::ready);
    stub.models = {"llama3.2"};
    EXPECT_EQ(asked(), Availability::unsupportedLanguage) << "chat models only";
    stub.loading = true;
    // The model list still has no transcription model here, so a server that is loading is
    // reported as busy before its list counts.
    EXPECT_EQ(asked(), Availability::recognizerBusy);
    stub.close();
    EXPECT_EQ(asked(), Availability::unsupportedLanguage) << "nothing listens";
    // Another computer, until the user lets the audio go there.
    preferences.set(ModelServerUse::dictation.addressKey, std::string("http://192.0.2.7:8000"));
    server->reload();
    EXPECT_EQ(asked(), Availability::noOnDeviceRecognition);
}

TEST_F(ServerSpeechRecognizerTest, SpeechIsSentAsItGrowsForPartialsThenWholeForTheFinal)
{
    // Answers in the order of the requests: the first goes to the partial, the second to the
    // final.
    stub.transcripts = {"olá", "olá, este é um teste de ditado"};
    // Started before the recording, so the elapsed time is an upper limit for the length of the
    // audio sent.
    QElapsedTimer recording;
    recording.start();
    ASSERT_EQ(begin(), SpeechRecognizer::Begin::started);
    QProcess* speaker = pulse.say(QStringLiteral("olá, este é um teste de ditado"));
    partialAsked(1);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0], (Heard{"olá", false}));
    // The test's clock stands still from here on, so no second partial is asked for while the
    // speech plays out, and the stub ends with exactly two recordings.
    ASSERT_TRUE(waitUntil([&] { return speaker->state() == QProcess::NotRunning; }));
    recognizer->endAudio();
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[1], (Heard{"olá, este é um teste de ditado", true}));
    const double elapsed = recording.elapsed() / 1000.0;

    ASSERT_EQ(stub.recordings().size(), 2u);
    for (const auto& sent : stub.recordings()) {
        EXPECT_TRUE(sent.wellFormed);
        EXPECT_EQ(sent.rate, 16000);
        EXPECT_EQ(sent.channels, 1);
        EXPECT_EQ(sent.model, "whisper-1") << "the transcription model, not the first listed";
        EXPECT_EQ(sent.language, "pt");
    }
    const auto& partial = stub.recordings()[0];
    const auto& final = stub.recordings()[1];
    // A partial is sent only once this much new audio has been recorded.
    EXPECT_GE(partial.seconds, SpeechTranscription::partialNewAudio);
    // The whole recording: the speech in it (espeak-ng takes about two and a half seconds for it), and no more than
    // the time it could run.
    EXPECT_GT(final.seconds, partial.seconds);
    EXPECT_GE(final.seconds, 2.0);
    EXPECT_LE(final.seconds, elapsed);
    EXPECT_GT(final.loudness, 0.01) << "speech, not silence";
}

TEST_F(ServerSpeechRecognizerTest, ASlowServerGetsOneRequestAtATimeAndTheFinalReplacesTheRunningOne)
{
    // The stub takes requests but keeps back its answers until release(), so the first partial is
    // still running when the audio ends.
    stub.answer = ModelServerStub::Answer::held;
    stub.transcripts = {"parcial", "final"};
    ASSERT_EQ(begin(), SpeechRecognizer::Begin::started);
    partialAsked(1);
    // Four more pauses go by with the partial unanswered; none of them may send another request.
    for (int i = 0; i < 4; ++i) scheduler.advance(SpeechTranscription::partialEvery);
    recognizer->endAudio();
    // The final must arrive before release(), which shows that it does not wait for the partial's
    // answer.
    ASSERT_TRUE(waitUntil([&] { return stub.recordings().size() >= 2u; }));
    stub.release();
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<Heard>{{"final", true}})) << "the final's answer; the partial's is not taken";
    EXPECT_EQ(stub.recordings().size(), 2u) << "no second partial while one ran";
}

TEST_F(ServerSpeechRecognizerTest, ARefusalADroppedConnectionOrAnotherReplyEndsTheAttempt)
{
    const struct {
        const char* name;
        ModelServerStub::Answer answer;
    } cases[] = {
        {"refused", ModelServerStub::Answer::status},
        {"dropped", ModelServerStub::Answer::dropped},
        {"no transcript", ModelServerStub::Answer::malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.answer = c.answer;
        stub.status = 500;
        stub.errorBody = R"({"error":{"message":"model failed"}})";
        // What the case before left behind would satisfy the waits below at once.
        heard.clear();
        begun.reset();
        ASSERT_EQ(begin(), SpeechRecognizer::Begin::started);
        // The stub's recordings add up over the cases, so one more than the present count is
        // awaited.
        partialAsked(stub.recordings().size() + 1);
        ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
        // All three failures look alike to the caller: one final call with no text, and no partial
        // before it.
        EXPECT_EQ(heard, (std::vector<Heard>{{std::nullopt, true}}));
        recognizer->cancel();
    }
}

TEST_F(ServerSpeechRecognizerTest, WithoutAMicrophoneNothingRecords)
{
    // An output's monitor is no microphone.
    ASSERT_TRUE(pulse.pactl({QStringLiteral("set-default-source"), QStringLiteral("voice.monitor")}));
    // begin() still expects the availability to be ready, so the missing microphone is found only
    // when the recording is to start.
    EXPECT_EQ(begin(), SpeechRecognizer::Begin::noMicrophone);
    // No sound server at all.
    pulse.stop();
    begun.reset();
    // A sound server that cannot be reached is told apart from one that has no microphone.
    EXPECT_EQ(begin(), SpeechRecognizer::Begin::failed);
    EXPECT_TRUE(stub.recordings().empty());
}

}  // namespace
