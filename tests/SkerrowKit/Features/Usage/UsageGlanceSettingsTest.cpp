/*
 * Checks how the usage glance options are read from stored preferences and mapped to raw names,
 * titles and alert levels. Each key is parsed apart from the others, and a value that is missing,
 * unknown or of the wrong type gives that option's default without an error.
 */
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"

#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace UsageGlanceOptions;

TEST(UsageGlanceSettings, eachKeyReadsOnItsOwnAndFallsBackSilently)
{
    EXPECT_EQ(UsageGlanceSettings(MemoryPreferences()), UsageGlanceSettings());
    struct Row {
        nlohmann::json stored;
        UsageGlanceAlert alert;
    };
    // The stored form is the string "95", so the number 95, the title "95 %" and the enumerator
    // name "oitenta" are all unknown and give the default, 80.
    for (const auto& [stored, alert] : std::vector<Row>{{"80", UsageGlanceAlert::oitenta},
                                                        {"95", UsageGlanceAlert::noventaECinco},
                                                        {"nunca", UsageGlanceAlert::nunca},
                                                        {"oitenta", UsageGlanceAlert::oitenta},
                                                        {"95 %", UsageGlanceAlert::oitenta},
                                                        {95, UsageGlanceAlert::oitenta}}) {
        SCOPED_TRACE(stored.dump());
        EXPECT_EQ(UsageGlanceSettings(MemoryPreferences(nlohmann::json{{"usageGlanceAlert", stored}})).alert, alert);
    }
    // Two bad values sit between two good ones: style and source fall back while windows and color
    // keep what was stored.
    const UsageGlanceSettings mixed(MemoryPreferences({
        {"usageGlanceStyle", "Barras"},
        {"usageGlanceWindows", "semana"},
        {"usageGlanceSource", "gemini"},
        {"usageGlanceColor", "neutra"},
    }));
    EXPECT_EQ(mixed.style, UsageGlanceStyle::aneis);
    EXPECT_EQ(mixed.windows, UsageGlanceWindows::semana);
    EXPECT_EQ(mixed.source, UsageGlanceSource::auto_);
    EXPECT_EQ(mixed.color, UsageGlanceColor::neutra);
}

TEST(UsageGlanceSettings, rawNamesTitlesAndThresholds)
{
    // Raw names are what preferences hold, so changing one would make stored choices fall back to
    // the default.
    EXPECT_EQ(rawValue(UsageGlanceAlert::oitenta), "80");
    EXPECT_EQ(rawValue(UsageGlanceWindows::auto_), "auto");
    EXPECT_EQ(fromRawValue<UsageGlanceStyle>("anelComPorcentagem"), UsageGlanceStyle::anelComPorcentagem);
    // The match is exact, capitals included.
    EXPECT_EQ(fromRawValue<UsageGlanceStyle>("Aneis"), std::nullopt);
    EXPECT_EQ(title(UsageGlanceWindows::cincoHoras), "5 h");
    EXPECT_EQ(title(UsageGlanceSource::claude), "Claude");
    EXPECT_EQ(title(UsageGlanceAlert::noventaECinco), "95 %");
    EXPECT_EQ(title(UsageGlanceStyle::numero), "Números");
    // No level at all, so callers must handle the empty case and not compare with a number.
    EXPECT_EQ(threshold(UsageGlanceAlert::nunca), std::nullopt);
    EXPECT_EQ(threshold(UsageGlanceAlert::oitenta), 80.0);
    EXPECT_EQ(threshold(UsageGlanceAlert::noventaECinco), 95.0);
}
