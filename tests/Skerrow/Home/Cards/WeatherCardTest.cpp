/*
 * Checks the weather card from a kept report to the drawn text. keep() writes the preferences
 * first and then builds the service and the card's model over them, so the report is read back
 * from storage and not handed over; show() comes after it and draws that model. Time is the
 * fixture's `clock`, which the service and the card both ask, so a report ages when a test moves
 * it.
 */
#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Home/Cards/WeatherCardModel.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/DefaultTimeZone.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const Date now{1797426000};  // 16 December 2026, 13:00 UTC, 10:00 in Recife and São Paulo

WeatherReport recife(Date fetchedAt)
{
    WeatherReport report{21.6, 27.5, 18.4, 2, true, fetchedAt, "Recife", {}};
    // Ten hours, 09 to 18, with the temperature rising by one each: 21 at 09, 22 at 10, 23 at 11.
    // The first two are not ahead of `now`, which lets a test see them left out.
    for (int i = -1; i < 9; ++i) report.hourly.push_back({now + 3600 * i, (10 + i + 24) % 24, 22.0 + i, 61, true});
    return report;
}

class WeatherCardTest : public testing::Test {
protected:
    /// The service as a restart finds it: the switch and a kept report.
    void keep(std::optional<WeatherReport> report, bool enabled = true)
    {
        // The preferences must be complete before the service is built below, as on a start; the
        // card then needs the service.
        defaults.set(Weather::enabledKey, enabled);
        defaults.set(Weather::cityKey, "Recife");
        if (report) {
            const std::string json = report->json();
            defaults.set(Weather::reportKey, Preferences::dataValue({json.begin(), json.end()}));
        }
        service = std::make_unique<WeatherService>(
            WeatherService::Context{defaults, scheduler, web, [this] { return clock; }});
        card = std::make_unique<WeatherCardModel>(WeatherCardModel::Context{
            .weather = *service, .clock = [this] { return clock; }, .locale = "pt_BR", .open = [this] { ++opened; }});
    }

    QQuickItem* show(int width, int height)
    {
        // keep() has to run first: until then `card` is null and the view would have no model.
        harness.engine().rootContext()->setContextProperty("cardModel", card.get());
        return root = harness.show("import QtQuick\nimport Skerrow.Home.Cards\nWeatherCard { model: cardModel }\n",
                                   width, height);
    }
    bool visible(const char* name)
    {
        // A missing item counts as not visible, so a false result does not prove that the name
        // exists; text() reports a missing one as a failure.
        QQuickItem* found = findDrawn(root, name);
        return found && found->isVisible();
    }
    QString text(const char* name)
    {
        QQuickItem* found = findDrawn(root, name);
        if (!found) ADD_FAILURE() << "no item named " << name;
        return found ? found->property("text").toString() : QString();
    }

    DefaultTimeZone zone{"America/Sao_Paulo"};
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    WebSession web{WeatherService::webConfiguration()};
    Date clock = now;
    int opened = 0;
    std::unique_ptr<WeatherService> service;
    std::unique_ptr<WeatherCardModel> card;
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

TEST_F(WeatherCardTest, ARecentReportShowsWithTheNextHoursOnAWideCard)
{
    keep(recife(now - 600));
    ASSERT_TRUE(show(360, 160));
    EXPECT_TRUE(visible("weatherReport"));
    EXPECT_EQ(text("weatherTemperature"), "22\u00B0");
    EXPECT_EQ(text("weatherPlace"), "Recife");
    EXPECT_EQ(text("weatherSecondLine"), "18\u00B0 \u00B7 28\u00B0");
    EXPECT_EQ(findDrawn(root, "weatherSymbol")->property("name"), "cloud.sun.fill");
    EXPECT_EQ(card->summary(), "22\u00B0, Parcialmente nublado, mínima 18\u00B0, máxima 28\u00B0");
    // At 10:00 the row starts with the next full hour, 11, and holds six at most, up to 16.
    const QVariantList hours = card->hours();
    ASSERT_EQ(hours.size(), 6);
    EXPECT_EQ(hours[0].toMap().value("label"), "11");
    EXPECT_EQ(hours[0].toMap().value("temperature"), "23\u00B0");
    EXPECT_EQ(hours[0].toMap().value("name"), "11, Chuva, 23\u00B0");
    EXPECT_TRUE(visible("weatherHour_5"));

    // Below 190 points the hours go; later on, the hours past leave the row.
    card->setWidth(189);
    EXPECT_FALSE(card->showsHours());
    EXPECT_TRUE(card->hours().isEmpty());
    card->setWidth(190);
    // It is now 16:00, and of the kept hours only 17 and 18 are still ahead.
    clock = now + 6 * 3600;
    card->tick();
    EXPECT_EQ(card->hours().size(), 2);
}

TEST_F(WeatherCardTest, AnOldReportSaysWhenItWasReadAndATooOldOneIsNotShown)
{
    keep(recife(now - 2 * 3600));
    EXPECT_TRUE(card->stale());
    // Read two hours before 13:00 UTC, at 11:00 UTC, which the fixture's time zone turns into
    // 08:00.
    EXPECT_EQ(card->secondLine(), "Lido às 08:00");
    // The report was already two hours old at `now`, so the limit tested is twelve hours: one
    // second less still shows, exactly twelve does not.
    clock = now + 10 * 3600 - 1;
    EXPECT_TRUE(card->showsReport());
    clock = now + 10 * 3600;
    EXPECT_FALSE(card->showsReport());
    EXPECT_EQ(card->emptyText(), "Sem dados do clima ainda");
}

TEST_F(WeatherCardTest, SwitchedOffItShowsHowToSwitchItOn)
{
    // The kept report is only a minute old, so it is the switch and not its age that hides it.
    keep(recife(now - 60), false);
    ASSERT_TRUE(show(200, 160));
    EXPECT_FALSE(visible("weatherReport"));
    EXPECT_TRUE(visible("weatherEmpty"));
    EXPECT_EQ(text("weatherEmptyText"), "Ligue o Clima e escolha a cidade nas Preferências");
    ASSERT_TRUE(visible("weatherOpenSettings"));
    EXPECT_EQ(card->header(), "CLIMA");
    card->openSettings();
    EXPECT_EQ(opened, 1);
}

TEST_F(WeatherCardTest, APlaceWithControlCharactersIsShownAsPlainText)
{
    WeatherReport odd = recife(now - 60);
    // The name goes through the stored JSON and back; tags, the control character and the line
    // break must come out unchanged.
    odd.place = "<b>Recife</b>\u0007\n";
    keep(odd);
    ASSERT_TRUE(show(360, 160));
    QQuickItem* place = findDrawn(root, "weatherPlace");
    EXPECT_EQ(place->property("textFormat").toInt(), 0 /* Text.PlainText */);
    EXPECT_EQ(text("weatherPlace"), "<b>Recife</b>\u0007\n");
}

}  // namespace
