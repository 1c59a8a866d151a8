/*
 * Checks how a stored answer becomes a consent, and how that consent combines with playback,
 * visibility and reduced motion to decide whether to ask or to listen. Anything but an exact
 * answer leaves the user undecided, a state that may lead to the question but not to listening.
 */
#include "SkerrowKit/Features/Media/AudioVisualizerConsent.h"

#include <gtest/gtest.h>

using namespace skerrow;
using C = AudioVisualizerConsent;
namespace Consents = AudioVisualizerConsents;

TEST(AudioVisualizerConsent, onlyTheExactWordsAreAnAnswer)
{
    const struct {
        std::optional<std::string_view> stored;
        C consent;
    } cases[] = {
        {std::nullopt, C::undecided}, {"", C::undecided},          {"yes", C::undecided},   {"Allowed", C::undecided},
        {"allowed ", C::undecided},   {"undecided", C::undecided}, {"allowed", C::allowed}, {"declined", C::declined},
    };
    for (const auto& c : cases) EXPECT_EQ(Consents::stored(c.stored), c.consent) << c.stored.value_or("(none)");
    // An unknown word gives an empty optional here, whereas the stored form above turns it into
    // undecided.
    EXPECT_FALSE(Consents::fromRawValue("Allowed"));
    for (const C consent : {C::undecided, C::allowed, C::declined})
        EXPECT_EQ(Consents::fromRawValue(Consents::rawValue(consent)), consent);
}

TEST(AudioVisualizerConsent, asksOnlyTheUndecidedAndListensOnlyWhenAllowedAndSeen)
{
    // The flags are playing, then reduced motion; listening takes the visibility of the bars
    // between them. The last flag must be false for a yes, unlike the others.
    EXPECT_TRUE(Consents::shouldAsk(C::undecided, true, false));
    EXPECT_FALSE(Consents::shouldAsk(C::undecided, false, false)) << "paused";
    EXPECT_FALSE(Consents::shouldAsk(C::undecided, true, true)) << "reduced motion";
    EXPECT_FALSE(Consents::shouldAsk(C::allowed, true, false));
    EXPECT_FALSE(Consents::shouldAsk(C::declined, true, false));

    EXPECT_TRUE(Consents::shouldListen(C::allowed, true, true, false));
    EXPECT_FALSE(Consents::shouldListen(C::allowed, true, true, true)) << "reduced motion";
    EXPECT_FALSE(Consents::shouldListen(C::allowed, false, true, false)) << "paused";
    EXPECT_FALSE(Consents::shouldListen(C::allowed, true, false, false)) << "bars hidden";
    EXPECT_FALSE(Consents::shouldListen(C::undecided, true, true, false));
    EXPECT_FALSE(Consents::shouldListen(C::declined, true, true, false));
}
