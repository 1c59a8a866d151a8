/*
 * Checks how a theme turns stored preferences, display options and the calendar into colours,
 * fonts, text widths and animations. Most tests take the theme from a harness whose date has no
 * seasonal look, change a preference or option, and read the same palette or font object again,
 * since those objects follow the theme in place. A signal spy counts the announcements, so a
 * change that goes unannounced or is announced twice fails as well. One test builds its own theme
 * on a running clock to see the look change by itself.
 */
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QRawFont>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Builds the colour from fractions so that alpha keeps its precision: 0.12 × 255 is 30.6, which no
// whole 8-bit step can hold, and the comparisons with the palette are exact.
QColor rgb(int red, int green, int blue, double alpha = 1)
{
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, static_cast<float>(alpha));
}

QColor grey(double level) { return QColor::fromRgbF(float(level), float(level), float(level), 1); }

}  // namespace

TEST(Theme, lookFollowsTheStoredChoiceAndTheMasterSwitch)
{
    DesignHarness harness;
    auto& theme = harness.theme();
    QSignalSpy looks(&theme, &Theme::lookChanged);
    EXPECT_EQ(theme.seasonName(), "");  // 15 July 2027: no look by the calendar

    // One preference to store and the look expected after it. The steps share one store and build
    // on each other: with the master switch off, "christmas" is still stored, which is why the
    // next step brings it back without setting it again.
    struct Step {
        const char* label;
        const char* key;
        nlohmann::json value;
        const char* season;
        QColor accent;
        QColor text2;
    };
    const Step steps[] = {
        {"vice", "season.choice", "vice", "vice", rgb(255, 46, 136), rgb(0xEB, 0xEB, 0xF0)},
        {"christmas", "season.choice", "christmas", "christmas", rgb(245, 196, 81), rgb(0xEB, 0xEB, 0xF0)},
        {"master switch off", "vice.theme", false, "", rgb(34, 211, 238), rgb(0xAE, 0xAE, 0xB2)},
        {"master switch of the wrong type counts as on", "vice.theme", "no", "christmas", rgb(245, 196, 81),
         rgb(0xEB, 0xEB, 0xF0)},
        {"off", "season.choice", "off", "", rgb(34, 211, 238), rgb(0xAE, 0xAE, 0xB2)},
        {"a number counts as automatic", "season.choice", 5, "", rgb(34, 211, 238), rgb(0xAE, 0xAE, 0xB2)},
    };
    // Counts a signal just for steps that change the season name. The six steps give 1, 2, 3, 4, 5
    // and 5: the last goes from "off" to automatic, and both mean no look on this date.
    int expectedSignals = 0;
    QString previous = theme.seasonName();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        harness.preferences().set(step.key, step.value);
        EXPECT_EQ(theme.seasonName(), step.season);
        EXPECT_EQ(theme.palette()->accent(), step.accent);
        EXPECT_EQ(theme.palette()->text2(), step.text2);
        if (previous != theme.seasonName()) ++expectedSignals;
        previous = theme.seasonName();
        EXPECT_EQ(looks.count(), expectedSignals);
    }

    // Keys the look does not read announce nothing.
    harness.preferences().set("season.closedSnow", true);
    EXPECT_EQ(looks.count(), expectedSignals);
}

TEST(Theme, increaseContrastChangesTheSecondaryTextsAndBorder)
{
    DesignHarness harness;
    auto& theme = harness.theme();
    auto* palette = theme.palette();
    QSignalSpy looks(&theme, &Theme::lookChanged);
    EXPECT_EQ(palette->border(), rgb(255, 255, 255, 0.12));

    harness.options().setIncreaseContrast(true);
    EXPECT_EQ(looks.count(), 1);
    EXPECT_TRUE(theme.increasedContrast());
    EXPECT_EQ(palette->text2(), grey(0.82));
    EXPECT_EQ(palette->text3(), grey(0.72));
    EXPECT_EQ(palette->border(), rgb(255, 255, 255, 0.35));
    EXPECT_EQ(palette->tones().at(0), grey(0.82));  // the neutral tone is text2
    EXPECT_EQ(palette->text(), rgb(245, 245, 247));

    // Even in a season look.
    harness.preferences().set("season.choice", "vice");
    // The vice look alone would give the lighter 0xEB, 0xEB, 0xF0 here; increased contrast wins
    // over the season's own value.
    EXPECT_EQ(palette->text2(), grey(0.82));

    QSignalSpy motion(&theme, &Theme::reduceMotionChanged);
    harness.options().setReduceMotion(true);
    EXPECT_EQ(motion.count(), 1);
    EXPECT_TRUE(theme.reduceMotion());
    // One signal for the contrast and one for the season. Reduced motion has its own signal and
    // must not announce a new look.
    EXPECT_EQ(looks.count(), 2);
}

TEST(Theme, switchesLookAtTheCalendarsChangeOnItsOwn)
{
    // A clock that starts a quarter of a second before christmas begins and then runs.
    MemoryPreferences preferences;
    DisplayOptions options;
    const auto calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    const Date start = *calendar.date(2026, 12, 1) - 0.25;
    QElapsedTimer running;
    running.start();
    // The clock is read through references to start and running, so both are declared before the
    // theme and outlive it. elapsed counts milliseconds, and Date moves in seconds, hence the
    // division.
    Theme theme(preferences, options, calendar, [&] { return start + running.elapsed() / 1000.0; });
    EXPECT_EQ(theme.seasonName(), "vice");
    EXPECT_TRUE(waitUntil([&] { return theme.seasonName() == "christmas"; }));
    // Guards against a timer that fires early: a change before 250 ms would come while the theme's
    // clock still reads November.
    EXPECT_GE(running.elapsed(), 250);
}

TEST(Theme, paletteStylesAndTones)
{
    DesignHarness harness;
    auto* palette = harness.theme().palette();
    EXPECT_TRUE(palette->viceBubbleFill().flat());
    EXPECT_EQ(palette->viceBubbleFill().color(), rgb(34, 228, 242));
    EXPECT_TRUE(palette->sunset().colors().isEmpty());
    // Without a season the gradient has no colours, so orFlat falls back to the colour passed in.
    // Under christmas, below, the gradient has its own two colours and the red is ignored.
    EXPECT_EQ(palette->sunset().orFlat(Qt::red), palette->flatStyle(Qt::red));
    EXPECT_EQ(palette->viceSky().positions(), (QList<qreal>{0, 0.45, 0.8, 1}));

    harness.preferences().set("season.choice", "christmas");
    EXPECT_EQ(palette->seasonTab().direction(), ThemeStyle::TopToBottom);
    EXPECT_EQ(palette->seasonStroke().colors().size(), 3);
    EXPECT_EQ(palette->sunset().orFlat(Qt::red).colors(), (QList<QColor>{rgb(226, 59, 59), rgb(245, 196, 81)}));
    const auto tones = palette->tones();
    ASSERT_EQ(tones.size(), 9);
    EXPECT_EQ(tones.at(static_cast<int>(ActivityTone::accent)), rgb(245, 196, 81));
    EXPECT_EQ(tones.at(static_cast<int>(ActivityTone::timer)), rgb(255, 159, 10));
    EXPECT_EQ(tones.at(static_cast<int>(ActivityTone::camera)), rgb(50, 215, 75));
}

TEST(Theme, fontsAndTheViceTitle)
{
    DesignHarness harness;
    auto* fonts = harness.theme().font();
    EXPECT_EQ(fonts->caption().pixelSize(), 11);
    EXPECT_EQ(fonts->caption().weight(), QFont::Medium);
    EXPECT_EQ(fonts->countdown().pixelSize(), 72);
    // QFontInfo describes the font that the system really matched, whereas QFont would just repeat
    // what was requested.
    EXPECT_TRUE(QFontInfo(fonts->wingCount()).fixedPitch());
    EXPECT_EQ(fonts->viceTitle().weight(), QFont::DemiBold);
    EXPECT_FALSE(fonts->viceTitle().italic());

    harness.preferences().set("season.choice", "vice");
    EXPECT_EQ(fonts->viceTitle().weight(), QFont::Black);
    EXPECT_TRUE(fonts->viceTitle().italic());
    // The stored choice is still "vice"; the master switch alone takes the title back to its plain
    // style.
    harness.preferences().set("vice.theme", false);
    EXPECT_FALSE(fonts->viceTitle().italic());
}

TEST(Theme, wingWidthsCountMissingGlyphsOnce)
{
    DesignHarness harness;
    auto* wing = harness.theme().wing();
    const QFont font = wing->labelFont();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(wing->width(QString(), font), 0);

    // Adds up the unrounded advances of the glyphs as the reference. Rounding up happens once, on
    // the whole sum: with a sum of 30.2, adding 14.3 gives 44.5 and so 45, while rounding each
    // part first would give 31 + 15 = 46.
    const QRawFont raw = QRawFont::fromFont(font);
    qreal sum = 0;
    for (const QPointF& advance : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("Agente")))) {
        sum += advance.x();
    }
    EXPECT_EQ(wing->width(QStringLiteral("Agente"), font), std::ceil(sum));

    // A character of the last private plane has no glyph anywhere: 11 × 1.3 = 14.3, counted once for its pair.
    const QString privateCharacter = QString::fromUcs4(U"\U0010FFFD", 1);
    ASSERT_EQ(privateCharacter.size(), 2);
    // 14.3 rounds up to 15. Counting both halves of the surrogate pair would give 28.6, and so 29.
    EXPECT_EQ(wing->width(privateCharacter, font), 15);
    EXPECT_EQ(wing->width(QStringLiteral("Agente") + privateCharacter, font), std::ceil(sum + 14.3));
}

TEST(Theme, animationsForQml)
{
    DesignHarness harness;
    auto* motion = harness.theme().motion();
    EXPECT_EQ(motion->reduced()->duration(), 150);
    EXPECT_EQ(motion->fade()->duration(), 200);
    EXPECT_EQ(motion->pulse()->loops(), -1);
    EXPECT_TRUE(motion->pulse()->reverses());
    EXPECT_EQ(motion->hover()->loops(), 1);

    // A spring's curve follows its motion and ends exactly where it should.
    const QEasingCurve open = motion->islandOpen()->easing();
    const double length = Spring{0.42, 1.0}.settlingDuration();
    EXPECT_EQ(motion->islandOpen()->duration(), std::lround(length * 1000));
    // Progress 0 to 1 spans the whole settling time, so 0.3 seconds into the spring is progress
    // 0.3 / length.
    EXPECT_NEAR(open.valueForProgress(0.3 / length), Spring({0.42, 1.0}).value(0.3), 1e-9);
    // Compared exactly, because a spring comes close to its target without landing on it, and the
    // remainder would show as a small jump at the end.
    EXPECT_EQ(open.valueForProgress(1), 1);
    EXPECT_EQ(open.valueForProgress(0), 0);
    // Each spring has a curve of its own.
    EXPECT_NE(motion->hover()->easing().valueForProgress(0.2), motion->press()->easing().valueForProgress(0.2));
    EXPECT_GT(motion->press()->easing().valueForProgress(0.5), 1);  // an underdamped spring overshoots
}
