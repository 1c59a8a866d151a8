/*
 * Pins down dictation rules that need no microphone: which obstacle is reported, how spoken text
 * joins typed text, and how long a request or a session token stays good. Availability is worked
 * out from five plain inputs and then decides both whether dictation may start and what reason is
 * shown. A session hands out a token at each start, and later callbacks must present it, so a late
 * callback cannot disturb a newer attempt.
 */
#include "SkerrowKit/Features/Camera/VoiceDictation.h"
#include "SkerrowKit/Features/Camera/DictationRequest.h"
#include "SkerrowKit/Features/Camera/VoiceSession.h"

#include <gtest/gtest.h>

using namespace skerrow;
using A = VoiceDictation::Availability;
using P = VoiceDictation::Permission;

TEST(VoiceDictation, availabilityTakesTheFirstRuleThatMatches)
{
    // Rows follow the order of precedence, and early rows also break later rules: the first has
    // both permissions denied, yet the language is what gets reported. A busy recognizer ranks
    // below a denial but above an unanswered permission.
    const struct {
        bool exists, available, onDevice;
        P speech, microphone;
        A expected;
    } cases[] = {
        {false, true, true, P::denied, P::denied, A::unsupportedLanguage},
        {true, true, false, P::denied, P::denied, A::noOnDeviceRecognition},
        {true, true, true, P::restricted, P::denied, A::restricted},
        {true, true, true, P::granted, P::restricted, A::restricted},
        {true, true, true, P::denied, P::denied, A::speechDenied},
        {true, false, true, P::denied, P::granted, A::speechDenied},
        {true, true, true, P::granted, P::denied, A::microphoneDenied},
        {true, false, true, P::notDetermined, P::notDetermined, A::recognizerBusy},
        {true, true, true, P::notDetermined, P::granted, A::needsPermission},
        {true, true, true, P::granted, P::granted, A::ready},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VoiceDictation::availability(c.exists, c.available, c.onDevice, c.speech, c.microphone), c.expected)
            << static_cast<int>(c.expected);
    }
    EXPECT_TRUE(VoiceDictation::canStart(A::needsPermission));
    // No reason is given here because asking for permission is part of starting, not an obstacle
    // to it.
    EXPECT_FALSE(VoiceDictation::reason(A::needsPermission));
    EXPECT_FALSE(VoiceDictation::canStart(A::unsupportedLanguage));
    EXPECT_EQ(VoiceDictation::reason(A::unsupportedLanguage),
              "O reconhecimento de voz não existe para o idioma do sistema.");
}

TEST(VoiceDictation, mergedAndInputChecks)
{
    EXPECT_EQ(VoiceDictation::merged("Oi", "  mundo  "), "Oi mundo");
    EXPECT_EQ(VoiceDictation::merged("Oi", "   "), "Oi");
    EXPECT_EQ(VoiceDictation::merged("", " a "), "a");
    // Text that already ends in whitespace gets no extra space.
    EXPECT_EQ(VoiceDictation::merged("Oi\n", "a"), "Oi\na");
    EXPECT_TRUE(VoiceDictation::inputUsable(48000, 1));
    EXPECT_FALSE(VoiceDictation::inputUsable(0, 1));
    EXPECT_FALSE(VoiceDictation::inputUsable(48000, 0));
}

TEST(VoiceSession, tokensGoStaleOnStopAndNewerStarts)
{
    VoiceSession session;
    const auto first = session.start();
    ASSERT_TRUE(first);
    // A session that is already under way refuses a second start and keeps its first token.
    EXPECT_FALSE(session.start());
    session.stop();
    EXPECT_FALSE(session.begin(*first));
    EXPECT_EQ(session.phase(), VoiceSession::Phase::idle);

    const auto second = session.start();
    // A late failure from the stopped attempt must not end the new one, so the phase stays at
    // requesting.
    session.fail(*first);
    EXPECT_EQ(session.phase(), VoiceSession::Phase::requesting);
    EXPECT_TRUE(session.begin(*second));
    EXPECT_EQ(session.phase(), VoiceSession::Phase::listening);
    session.fail(*second);
    EXPECT_EQ(session.phase(), VoiceSession::Phase::idle);
    EXPECT_EQ(session.generation(), *second);
}

TEST(DictationInsertion, eachPartialReplacesTheOneBefore)
{
    DictationInsertion insertion;
    std::string text = insertion.apply("Olá", "mundo");
    EXPECT_EQ(text, "Olá mundo");
    // The text after the insertion changed in between; the earlier " mundo" is still found and
    // swapped for " mundo bonito", leaving " fim" alone.
    text = insertion.apply(text + " fim", "mundo bonito");
    EXPECT_EQ(text, "Olá mundo bonito fim");
    EXPECT_EQ(insertion.inserted(), " mundo bonito");
    // A blank partial takes back the whole insertion, including the space that was added before
    // it.
    EXPECT_EQ(insertion.apply(text, "   "), "Olá fim");
    EXPECT_EQ(insertion.inserted(), "");

    DictationInsertion twice;
    twice.apply("", "a");
    // When the inserted text occurs twice, the last occurrence is the one replaced.
    EXPECT_EQ(twice.apply("a x a", "b"), "a x b");
    DictationInsertion afterNewline;
    EXPECT_EQ(afterNewline.apply("linha\n", "b"), "linha\nb");
}

TEST(DictationRequest, freshForTwoSecondsAndConsumedOnce)
{
    DictationRequest request;
    request.request(Date{100});
    EXPECT_TRUE(request.isPending(Date{102}));
    EXPECT_TRUE(request.consume(Date{102}));
    EXPECT_FALSE(request.consume(Date{102}));
    request.request(Date{100});
    // At 2.5 seconds the request is too old, and the failed attempt still clears it: asking again
    // with the original time finds nothing pending.
    EXPECT_FALSE(request.consume(Date{102.5}));
    EXPECT_FALSE(request.isPending(Date{100}));
}
