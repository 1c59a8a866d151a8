/*
 * Checks the theme by the colours that reach the screen: four swatches bound to palette entries
 * are drawn, grabbed and compared with expected values. Each change goes in through the
 * preferences or the display options, and the next grab must already show it, so the whole route
 * from setting to pixel is covered. Only a change made to the file from outside is waited for.
 */
#include "Skerrow/Platform/PreferencesStore.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Swatches 40 wide, one every 50 points. The window behind them is black, so a translucent colour
// comes out darkened by its alpha.
const QByteArray swatches = R"(
import QtQuick
import Skerrow.Design
Item {
    Rectangle { x: 0; y: 0; width: 40; height: 40; color: Theme.palette.accent }
    Rectangle { x: 50; y: 0; width: 40; height: 40; color: Theme.palette.text2 }
    Rectangle { x: 100; y: 0; width: 40; height: 40; color: Theme.palette.text3 }
    Rectangle { x: 150; y: 0; width: 40; height: 40; color: Theme.palette.border }
}
)";

struct Pixels {
    QColor accent, text2, text3, border;
};

// Reads the middle of each swatch, at x = 20, 70, 120 and 170, away from its edges. Any change to
// the layout above has to be made here too.
Pixels sample(DesignHarness& harness)
{
    const QImage image = harness.grab();
    return {image.pixelColor(20, 20), image.pixelColor(70, 20), image.pixelColor(120, 20), image.pixelColor(170, 20)};
}

::testing::AssertionResult near(const QColor& actual, int red, int green, int blue)
{
    // One step per channel absorbs rounding in the blend: white at 0.12 over black is 30.6,
    // expected as 31.
    const int tolerance = 1;
    if (std::abs(actual.red() - red) <= tolerance && std::abs(actual.green() - green) <= tolerance &&
        std::abs(actual.blue() - blue) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "drawn as (" << actual.red() << ", " << actual.green() << ", "
                                         << actual.blue() << "), expected (" << red << ", " << green << ", " << blue
                                         << ")";
}

}  // namespace

TEST(LookPixels, writingTheSeasonChoiceRecoloursTheDrawnAccent)
{
    TempHome home;
    PreferencesStore store((home.configFolder() / "preferences.json").string());
    Preferences& preferences = store.preferences();
    // The harness keeps a plain pointer to these preferences, so the store is declared first and
    // outlives it.
    DesignHarness harness(&preferences);
    ASSERT_TRUE(harness.show(swatches, 200, 40));

    EXPECT_TRUE(near(sample(harness).accent, 34, 211, 238));
    struct Case {
        const char* choice;
        int red, green, blue;
    };
    // "off" comes last: it shows the accent returning to its starting value, and it is the choice
    // looked for in the file afterwards.
    const Case cases[] = {{"vice", 255, 46, 136}, {"christmas", 245, 196, 81}, {"off", 34, 211, 238}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        preferences.set("season.choice", c.choice);
        EXPECT_TRUE(near(sample(harness).accent, c.red, c.green, c.blue));
    }
    EXPECT_NE(readFile(home.configFolder() / "preferences.json").find("\"off\""), std::string::npos);

    // Another process writes the file: the store notices, and the accent follows.
    writeFile(home.configFolder() / "preferences.json", R"({"season.choice": "vice"})");
    // Noticing the write takes time, so each try makes a new grab until the accent has changed.
    EXPECT_TRUE(waitUntil([&] { return near(sample(harness).accent, 255, 46, 136); }));
}

TEST(LookPixels, increaseContrastDrawsOpaqueGreysAndAStrongerBorder)
{
    DesignHarness harness;
    ASSERT_TRUE(harness.show(swatches, 200, 40));
    auto pixels = sample(harness);
    EXPECT_TRUE(near(pixels.text2, 0xAE, 0xAE, 0xB2));
    EXPECT_TRUE(near(pixels.text3, 0x98, 0x98, 0x9D));
    EXPECT_TRUE(near(pixels.border, 31, 31, 31));  // white at 0.12 over the black window

    // A season changes the greys as well as the accent, so the contrast values that follow are
    // checked against a look that had greys of its own.
    harness.preferences().set("season.choice", "christmas");
    pixels = sample(harness);
    EXPECT_TRUE(near(pixels.text2, 0xEB, 0xEB, 0xF0));
    EXPECT_TRUE(near(pixels.text3, 0xD9, 0xD9, 0xDE));

    harness.options().setIncreaseContrast(true);
    pixels = sample(harness);
    EXPECT_TRUE(near(pixels.text2, 209, 209, 209));
    EXPECT_TRUE(near(pixels.text3, 184, 184, 184));
    EXPECT_TRUE(near(pixels.border, 89, 89, 89));  // white at 0.35
    // The season's accent stays as it was: increased contrast replaces the greys and the border
    // only.
    EXPECT_TRUE(near(pixels.accent, 245, 196, 81));
}
