/*
 * Runs the voice service against a recogniser that records nothing, to pin the life of an attempt.
 * A start asks for permissions, their answer begins the recording under an attempt number, and
 * results come back with that number until a stop, a refusal, an error or a final result ends it.
 * The fake keeps the service's callbacks and the tests release them when they choose, so late and
 * stale answers can be played in any order. Time moves through the manual scheduler, so the grace
 * after a stop needs no real waiting.
 */
#include "Skerrow/Agents/VoiceService.h"

#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>

using namespace skerrow;
using P = VoiceDictation::Permission;

namespace {

/// A recogniser whose permission prompts and results the test answers by hand.
class FakeRecognizer : public SpeechRecognizer {
public:
    Facts facts() const override { return facts_; }
    void requestPermissions(std::function<void()> answered) override { prompts.push_back(std::move(answered)); }
    // Keeps the results callback for say(), then either reports `outcome` before returning or,
    // with `beginsLater`, parks the report in `started`. The service has to cope with both orders.
    void begin(int attempt, Results delivered, std::function<void(Begin)> begun) override
    {
        ++begins;
        current = attempt;
        results = std::move(delivered);
        if (beginsLater) started = std::move(begun);
        else begun(outcome);
    }
    void endAudio() override { ++audioEnds; }
    void cancel() override { ++cancels; }

    void answer()
    {
        // The list is emptied before the callbacks run: one of them may ask again, and adding to
        // the vector being walked would invalidate the loop.
        auto waiting = std::exchange(prompts, {});
        for (auto& prompt : waiting) prompt();
    }
    // Takes the attempt number from the test, so it can speak for an attempt already over. It
    // needs an earlier begin(), since calling an empty std::function throws.
    void say(int attempt, std::string text, bool final = false) { results(attempt, std::move(text), final); }

    Facts facts_{true, true, true, P::granted, P::granted};
    Begin outcome = Begin::started;
    /// The recording's start is told by the test, through `started`.
    bool beginsLater = false;
    std::function<void(Begin)> started;
    std::vector<std::function<void()>> prompts;
    Results results;
    int current = 0;
    int begins = 0;
    int audioEnds = 0;
    int cancels = 0;
};

class VoiceServiceTest : public ::testing::Test {
protected:
    VoiceServiceTest()
    {
        auto made = std::make_unique<FakeRecognizer>();
        // The service owns the recogniser; this plain pointer is taken before the move and is
        // valid for as long as `voice` lives.
        recognizer = made.get();
        voice = std::make_unique<VoiceService>(std::move(made), scheduler);
    }
    void start()
    {
        voice->start([this](const std::string& text) { heard.push_back(text); });
    }

    // Declared before `voice`, so it is destroyed after the service that was given a reference to
    // it.
    test::ManualScheduler scheduler;
    FakeRecognizer* recognizer = nullptr;
    std::unique_ptr<VoiceService> voice;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(VoiceServiceTest, withoutARecognizerTheReasonShowsAndNothingIsAsked)
{
    auto plain = VoiceService(std::make_unique<NoSpeechRecognizer>(), scheduler);
    plain.start([](const std::string&) {});
    EXPECT_EQ(plain.problem(), "O reconhecimento de voz não existe para o idioma do sistema.");
    EXPECT_FALSE(plain.listening());
    EXPECT_EQ(plain.session().phase(), VoiceSession::Phase::idle);
}

TEST_F(VoiceServiceTest, aStopWhileThePromptsAreOpenMakesTheirAnswerStale)
{
    start();
    EXPECT_EQ(voice->session().phase(), VoiceSession::Phase::requesting);
    start();
    EXPECT_EQ(recognizer->prompts.size(), 1u) << "a start while asking changes nothing";
    voice->stop(false);
    recognizer->answer();
    EXPECT_EQ(recognizer->begins, 0);
    EXPECT_FALSE(voice->listening());

    // A start, a stop and a new start before the first answer: only the second begins.
    start();
    voice->stop(true);
    start();
    // Both prompts are answered here, the stopped attempt's first, yet just one recording begins.
    recognizer->answer();
    EXPECT_EQ(recognizer->begins, 1);
    EXPECT_TRUE(voice->listening());
}

TEST_F(VoiceServiceTest, aRefusedMicrophoneOrNoInputEndsTheAttemptWithItsReason)
{
    recognizer->facts_.microphone = P::notDetermined;
    start();
    EXPECT_EQ(voice->problem(), std::nullopt) << "only a permission to ask: it starts";
    // Changed between the question and its answer: the facts are read again when the prompts are
    // answered, so a refusal made there counts.
    recognizer->facts_.microphone = P::denied;
    recognizer->answer();
    EXPECT_EQ(voice->problem(), "Microfone negado. Libere nas configurações de privacidade do sistema.");
    EXPECT_EQ(voice->session().phase(), VoiceSession::Phase::idle);

    recognizer->facts_.microphone = P::granted;
    recognizer->outcome = SpeechRecognizer::Begin::noMicrophone;
    start();
    EXPECT_EQ(voice->problem(), std::nullopt) << "a start clears the earlier reason";
    recognizer->answer();
    EXPECT_EQ(voice->problem(), "Nenhum microfone encontrado.");
    EXPECT_FALSE(voice->listening());
}

TEST_F(VoiceServiceTest, aStopThatKeepsTheTextTakesTheFinalResultWithinTheGrace)
{
    start();
    recognizer->answer();
    const int attempt = recognizer->current;
    recognizer->say(attempt, "olá");
    voice->stop(false);
    EXPECT_FALSE(voice->listening());
    EXPECT_EQ(recognizer->audioEnds, 1);
    // 1.4 s lies inside the grace of 1.5 s, so the final result still counts. The one after it is
    // dropped although the grace has not run out, because the final result closed the attempt.
    scheduler.advance(1.4);
    recognizer->say(attempt, "olá mundo", true);
    recognizer->say(attempt, "tarde demais");
    EXPECT_EQ(heard, (std::vector<std::string>{"olá", "olá mundo"}));

    // Without a final result everything goes 1.5 s after the stop.
    start();
    recognizer->answer();
    const int second = recognizer->current;
    voice->stop(false);
    // Exactly 1.5 s is already too late: the limit itself is outside the grace.
    scheduler.advance(1.5);
    recognizer->say(second, "perdido");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(VoiceServiceTest, aDiscardOrANewAttemptDropsTheOldResults)
{
    start();
    recognizer->answer();
    const int first = recognizer->current;
    voice->stop(true);
    recognizer->say(first, "descartado");
    EXPECT_TRUE(heard.empty());

    start();
    recognizer->answer();
    const int second = recognizer->current;
    voice->stop(false);
    start();
    recognizer->answer();
    // By now `results` holds the newest attempt's callback, so this old result comes in through a
    // live path and the number alone gets it dropped. Starting again cuts the grace of the earlier
    // stop short.
    recognizer->say(second, "velho");
    recognizer->say(recognizer->current, "novo");
    EXPECT_EQ(heard, std::vector<std::string>{"novo"});
}

TEST_F(VoiceServiceTest, aRecognizerErrorEndsListeningAndKeepsTheProblem)
{
    start();
    recognizer->answer();
    // No text together with the final flag is how an error arrives; it ends the attempt without
    // setting a reason.
    recognizer->results(recognizer->current, std::nullopt, true);
    EXPECT_FALSE(voice->listening());
    EXPECT_EQ(voice->problem(), std::nullopt);
    EXPECT_EQ(voice->session().phase(), VoiceSession::Phase::idle);
}

TEST_F(VoiceServiceTest, listeningWaitsForTheRecordingAndALateAnswerOfAStoppedAttemptIsDropped)
{
    recognizer->beginsLater = true;
    start();
    recognizer->answer();
    EXPECT_EQ(voice->session().phase(), VoiceSession::Phase::listening);
    EXPECT_FALSE(voice->listening()) << "nothing records yet";
    recognizer->started(SpeechRecognizer::Begin::started);
    EXPECT_TRUE(voice->listening());
    voice->stop(true);

    start();
    recognizer->answer();
    // Taken out before the stop, so that the report can be delivered once its attempt is over.
    auto late = std::move(recognizer->started);
    voice->stop(false);
    late(SpeechRecognizer::Begin::noMicrophone);
    EXPECT_FALSE(voice->listening());
    EXPECT_EQ(voice->problem(), std::nullopt) << "the answer of a stopped attempt";

    start();
    recognizer->answer();
    recognizer->started(SpeechRecognizer::Begin::noMicrophone);
    EXPECT_EQ(voice->problem(), "Nenhum microfone encontrado.");
    EXPECT_EQ(voice->session().phase(), VoiceSession::Phase::idle);
}
