#include "Skerrow/Platform/SoundPlayer.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {
constexpr std::string_view soundThread = "brimlet.sound";
}

TEST(PulseSoundPlayer, theWorkerStartsWithTheFirstSoundAndEndsWithThePlayer)
{
    {
        PulseSoundPlayer silent;
        EXPECT_EQ(threadsNamed(soundThread), 0);
    }
    {
        PulseSoundPlayer player;
        // Not a WAV file: nothing plays, but the worker took it.
        player.play({1, 2, 3});
        player.play({4, 5, 6});
        EXPECT_TRUE(waitUntil([] { return threadsNamed(soundThread) == 1; }));
    }
    // Joined when the player goes; the system reaps the thread a moment later.
    EXPECT_TRUE(waitUntil([] { return threadsNamed(soundThread) == 0; }));
}
