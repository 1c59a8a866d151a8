/*
 * Checks the weather feature from the typed city to the text on display, without a network. A city
 * is normalized and put into a search request; the reply gives a place, the place a forecast
 * request, and that reply a report. The report can be stored as JSON and is shown according to its
 * age. Stored records are read strictly, while forecast replies have fallbacks for some missing or
 * impossible values. Most cases pass the current time in, so ages and hours are exact.
 */
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Calendar/OpenMeteo.h"
#include "SkerrowKit/Features/Calendar/WeatherDisplay.h"
#include "SkerrowKit/Features/Calendar/WeatherReport.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace skerrow;

namespace {

const Date now{1797426000};  // 16 December 2026, 13:00 UTC

// Spreads the day's range around the temperature, 5 degrees above and 3 below, so a test names
// only the values it is about. The list of hours starts empty.
WeatherReport report(double temperature, std::int64_t code, bool isDay, Date fetchedAt)
{
    return {temperature, temperature + 5, temperature - 3, code, isDay, fetchedAt, "Recife", {}};
}

TEST(WeatherTest, TheCityIsTrimmedAndCutAtEightyCharacters)
{
    EXPECT_EQ(Weather::normalizedCity(std::nullopt), std::nullopt);
    // A city of nothing but white space counts as no city, not as an empty name.
    for (const char* blank : {"", "   ", "\n", " \t\r\n "}) EXPECT_EQ(Weather::normalizedCity(blank), std::nullopt);
    EXPECT_EQ(Weather::normalizedCity("  Recife \n"), "Recife");
    const std::string eighty(80, 'a');
    EXPECT_EQ(Weather::normalizedCity(eighty), eighty);
    EXPECT_EQ(Weather::normalizedCity(std::string(100, 'b')), std::string(80, 'b'));
    // A letter with its accent is one character.
    std::string accented;
    for (int i = 0; i < 90; ++i) accented += "e\u0301";
    // Each accented letter here is an e and a combining accent, 1 + 2 bytes. Of 90 such characters
    // 80 are kept, 240 bytes; a limit counted in bytes or code points would cut sooner.
    EXPECT_EQ(Weather::normalizedCity(accented)->size(), 80u * 3);
}

TEST(WeatherTest, ARunningFetchOfTheSameCityIsKept)
{
    EXPECT_EQ(Weather::fetchStep(std::nullopt, "Recife"), Weather::FetchStep::start);
    EXPECT_EQ(Weather::fetchStep("Recife", "Recife"), Weather::FetchStep::keep);
    EXPECT_EQ(Weather::fetchStep("Recife", "Olinda"), Weather::FetchStep::restart);
    // Letter case makes a different city here, so the running fetch is replaced.
    EXPECT_EQ(Weather::fetchStep("recife", "Recife"), Weather::FetchStep::restart);
    // The same name spelled with one code point or with a combining accent is one city; a
    // comparison of bytes would restart the fetch for nothing.
    EXPECT_EQ(Weather::fetchStep("Gravat\u00E1", "Gravata\u0301"), Weather::FetchStep::keep);
}

TEST(WeatherTest, EveryWeatherCodeFoldsIntoACondition)
{
    using C = WeatherCondition;
    // The codes sit on the edges of each range and just outside them, so a widened range shows up:
    // 45 and 48 are fog, but 44 and 46 are unknown.
    const std::vector<std::pair<std::int64_t, C>> cases = {
        {0, C::clear},     {2, C::partlyCloudy}, {1, C::partlyCloudy}, {3, C::cloudy},   {4, C::unknown},
        {44, C::unknown},  {45, C::fog},         {46, C::unknown},     {48, C::fog},     {50, C::unknown},
        {51, C::drizzle},  {57, C::drizzle},     {58, C::unknown},     {60, C::unknown}, {61, C::rain},
        {67, C::rain},     {68, C::unknown},     {71, C::snow},        {77, C::snow},    {78, C::unknown},
        {79, C::unknown},  {80, C::showers},     {82, C::showers},     {83, C::unknown}, {84, C::unknown},
        {85, C::snow},     {86, C::snow},        {87, C::unknown},     {95, C::thunder}, {99, C::thunder},
        {100, C::unknown}, {-1, C::unknown},
    };
    for (const auto& [code, condition] : cases) EXPECT_EQ(WeatherConditions::of(code), condition) << code;
    // Day or night changes the symbol of a clear sky. An unknown condition still has a symbol and
    // a dash for a label, so the display is not left blank.
    EXPECT_EQ(WeatherConditions::symbol(C::clear, true), "sun.max.fill");
    EXPECT_EQ(WeatherConditions::symbol(C::clear, false), "moon.stars.fill");
    EXPECT_EQ(WeatherConditions::symbol(C::rain, false), "cloud.rain.fill");
    EXPECT_EQ(WeatherConditions::label(C::showers), "Pancadas de chuva");
    EXPECT_EQ(WeatherConditions::label(C::unknown), "\u2014");
    EXPECT_EQ(WeatherConditions::symbol(C::unknown, true), "thermometer.medium");
}

TEST(WeatherTest, DegreesRoundHalfAwayFromZeroUnderAnyLocale)
{
    // Halves go away from zero, so -2.5 gives -3. A value that rounds to zero loses its sign: -0.4
    // is written as 0, not -0. What is not finite or far too large becomes a dash.
    const std::vector<std::pair<double, std::string>> cases = {
        {21.5, "22\u00B0"},
        {21.49, "21\u00B0"},
        {-0.4, "0\u00B0"},
        {-0.5, "-1\u00B0"},
        {-2.5, "-3\u00B0"},
        {1234.0, "1234\u00B0"},
        {std::nan(""), "\u2014\u00B0"},
        {1e300, "\u2014\u00B0"},
        {-HUGE_VAL, "\u2014\u00B0"},
    };
    for (const char* locale : {"C", "pt_BR.UTF-8"}) {
        // The Portuguese locale writes decimals with a comma, which would show in locale-dependent
        // formatting. setlocale returns null for a locale that is not installed, and the check
        // then stops the test instead of repeating the old locale.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        for (const auto& [value, text] : cases) EXPECT_EQ(WeatherReport::degrees(value), text) << value;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(WeatherTest, NextHoursBeginAfterNow)
{
    WeatherReport r = report(20, 0, true, now);
    for (const double offset : {-3600.0, 0.0, 3600.0, 7200.0}) r.hourly.push_back({now + offset, 0, 20, 0, true});
    const auto next = r.nextHours(3, now);
    // Of the four hours only those at +3600 and +7200 count, since the one at exactly now is not
    // ahead. Asking for three is a limit, not a demand.
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].time, now + 3600);
    EXPECT_EQ(r.nextHours(1, now).size(), 1u);
    EXPECT_TRUE(r.nextHours(0, now).empty());
    EXPECT_TRUE(r.nextHours(-1, now).empty());
}

TEST(WeatherTest, AnHourIsWrittenTheLocalesWayAtThePlacesHour)
{
    const WeatherHour hour{now, 19, 21, 2, false};
    // The label comes from the stored local hour, 19, although the time itself is 13:00 UTC. No
    // time zone is needed to write it.
    EXPECT_EQ(hour.label("pt_BR"), "19");
    // The space before PM is a narrow no-break space, so an ordinary space would not match.
    EXPECT_EQ(hour.label("en_US"), "7\u202FPM");
    // An hour outside the clock is written as the plain number with an h.
    EXPECT_EQ((WeatherHour{now, 30, 21, 2, false}).label("pt_BR"), "30h");
}

TEST(WeatherTest, StoredRecordsReadBackAndAMalformedOneReadsAsNone)
{
    WeatherReport r = report(21.6, 2, false, now);
    r.hourly.push_back({now + 3600, 11, 22.25, 61, true});
    EXPECT_EQ(WeatherReport::fromJSON(r.json()), r);
    const WeatherPlace place{"Recife", -8.05, -34.88, "Recife"};
    EXPECT_EQ(WeatherPlace::fromJSON(place.json()), place);
    // Dates are seconds since 2001.
    EXPECT_NE(r.json().find("\"fetchedAt\":819118800"), std::string::npos);

    // The hours may be missing from a stored report; the other values may not.
    const std::string minimal = R"({"temperature":1,"high":2,"low":0,"code":3,"isDay":true,"fetchedAt":5,"place":"X"})";
    const auto read = WeatherReport::fromJSON(minimal);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->hourly.empty());
    EXPECT_EQ(read->fetchedAt, Date::fromReference(5));
    // Types are not converted: a number in quotes, a fractional code or a 1 for true rejects the
    // record. One malformed hour rejects the whole report too, instead of being skipped.
    for (const char* broken :
         {R"({"temperature":1,"high":2,"low":0,"code":3,"isDay":true,"fetchedAt":5})",
          R"({"temperature":"1","high":2,"low":0,"code":3,"isDay":true,"fetchedAt":5,"place":"X"})",
          R"({"temperature":1,"high":2,"low":0,"code":3.5,"isDay":true,"fetchedAt":5,"place":"X"})",
          R"({"temperature":1,"high":2,"low":0,"code":3,"isDay":1,"fetchedAt":5,"place":"X"})",
          R"({"temperature":1,"high":2,"low":0,"code":3,"isDay":true,"fetchedAt":5,"place":"X","hourly":[{}]})", "[]",
          "", "{"})
        EXPECT_EQ(WeatherReport::fromJSON(broken), std::nullopt) << broken;
    // A place is stored with four values, and three of them are not enough.
    EXPECT_EQ(WeatherPlace::fromJSON(R"({"name":"R","latitude":1,"longitude":2})"), std::nullopt);
}

TEST(WeatherTest, TheRequestsAreExactAndTheCityCannotChangeTheQuery)
{
    EXPECT_EQ(OpenMeteo::searchURL("Recife"),
              "https://geocoding-api.open-meteo.com/v1/search?name=Recife&count=1&language=pt&format=json");
    EXPECT_EQ(OpenMeteo::searchURL("São Paulo"),
              "https://geocoding-api.open-meteo.com/v1/search?name=S%C3%A3o%20Paulo&count=1&language=pt&format=json");
    // Every character with a meaning in a query is escaped, so the city stays inside the name
    // parameter and the count remains 1.
    EXPECT_EQ(OpenMeteo::searchURL("a&count=9#x+%\n"),
              "https://geocoding-api.open-meteo.com/v1/search?name=a%26count%3D9%23x%2B%25%0A&count=1&language=pt"
              "&format=json");
    for (const char* locale : {"C", "pt_BR.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        // Coordinates need a decimal point in both locales; a comma would change what the server
        // reads.
        EXPECT_EQ(OpenMeteo::forecastURL({"Recife", -8.05, -34.88, "Recife"}),
                  "https://api.open-meteo.com/v1/forecast?latitude=-8.05&longitude=-34.88"
                  "&current=temperature_2m,weather_code,is_day&daily=temperature_2m_max,temperature_2m_min"
                  "&hourly=temperature_2m,weather_code,is_day&timezone=auto&timeformat=unixtime&forecast_days=2");
        EXPECT_EQ(OpenMeteo::twoDecimals(-23.55), "-23.55");
        // Zeros are added to fill two places, so 3 is written as 3.00.
        EXPECT_EQ(OpenMeteo::twoDecimals(3), "3.00");
        EXPECT_EQ(OpenMeteo::twoDecimals(-46.6), "-46.60");
    }
    std::setlocale(LC_ALL, "C");
}

TEST(WeatherTest, ThePlaceIsTheFirstResultInRange)
{
    const auto place = OpenMeteo::parsePlace(test::readFixture("Weather/search-recife.json"), "Recife ");
    // The place keeps the searched text as it was given, trailing space included, next to the name
    // from the reply.
    EXPECT_EQ(place, (WeatherPlace{"Recife", -8.05, -34.88, "Recife "}));
    const auto with = [](double lat, double lon) {
        return OpenMeteo::parsePlace(R"({"results":[{"name":"X","latitude":)" + std::to_string(lat) +
                                         R"(,"longitude":)" + std::to_string(lon) + "}]}",
                                     "X");
    };
    EXPECT_EQ(with(90.5, 0), std::nullopt);
    EXPECT_EQ(with(0, 180.01), std::nullopt);
    // The limits themselves are valid: 90.5 and 180.01 are refused, -90 and -180 are not.
    ASSERT_TRUE(with(-90, -180));
    EXPECT_EQ(with(-23.5489, 46.0123)->latitude, -23.55);
    EXPECT_EQ(with(-23.5489, 46.0123)->longitude, 46.01);
    // 0.125 is exact in binary, so this is a true half, and it goes away from zero to 0.13 where
    // rounding to even would give 0.12.
    EXPECT_EQ(with(0.125, 0)->latitude, 0.13);
    for (const char* none : {R"({"results":[]})", "{}", R"({"results":[{"name":"X","latitude":1}]})",
                             R"({"results":[{"name":1,"latitude":1,"longitude":2}]})", "[]", "nada"})
        EXPECT_EQ(OpenMeteo::parsePlace(none, "X"), std::nullopt) << none;
}

TEST(WeatherTest, AForecastIsReadAsFarAsItGoes)
{
    const auto full = OpenMeteo::parseForecast(test::readFixture("Weather/forecast-recife.json"), "Recife", now);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->temperature, 21.6);
    EXPECT_EQ(full->low, 18.4);
    EXPECT_EQ(full->high, 27.5);
    EXPECT_EQ(full->code, 2);
    EXPECT_TRUE(full->isDay);
    EXPECT_EQ(full->fetchedAt, now);
    EXPECT_EQ(full->place, "Recife");
    // The request asks for two forecast days, 2 * 24 hours.
    ASSERT_EQ(full->hourly.size(), 48u);
    // 13:00 UTC is 10:00 in Recife.
    EXPECT_EQ(full->hourly[0].hour, 10);

    const std::string current = R"("current":{"temperature_2m":20.4,"weather_code":3,"is_day":2})";
    const auto read = [&](const std::string& rest) {
        return OpenMeteo::parseForecast("{" + current + rest + "}", "P", now);
    };
    const auto bare = read("");
    ASSERT_TRUE(bare);
    // Without daily values the current temperature stands in for both the high and the low.
    EXPECT_EQ(bare->high, 20.4);
    EXPECT_EQ(bare->low, 20.4);
    // The 2 in is_day counts as day: here a value other than zero is enough.
    EXPECT_TRUE(bare->isDay);
    EXPECT_TRUE(bare->hourly.empty());
    // Only the first entry of each list is today's. A null there is not replaced by the 3 that
    // follows; the low falls back to 20.4.
    const auto emptyMax = read(R"(,"daily":{"temperature_2m_max":[],"temperature_2m_min":[null,3]})");
    ASSERT_TRUE(emptyMax);
    EXPECT_EQ(emptyMax->high, 20.4);
    EXPECT_EQ(emptyMax->low, 20.4);
    // A daily section that lacks one of its lists is malformed and rejects the reply, unlike a
    // list that is merely empty.
    EXPECT_EQ(read(R"(,"daily":{"temperature_2m_min":[1]})"), std::nullopt);

    const auto hours = read(R"(,"utc_offset_seconds":-10800,"hourly":{"time":[1700000000,1700003600,1700007200],)"
                            R"("temperature_2m":[1,2,3],"weather_code":[1,null,3],"is_day":[0,1]})");
    ASSERT_TRUE(hours);
    // The lists are read side by side: the second hour has no code, and the third has no is_day
    // because that list is shorter. Only the first hour is complete.
    ASSERT_EQ(hours->hourly.size(), 1u);
    // 1700000000 is 22:13 UTC, and an offset of -10800 seconds makes it 19:13. Without an offset,
    // as below, the hour stays 22.
    EXPECT_EQ(hours->hourly[0].hour, 19);
    EXPECT_FALSE(hours->hourly[0].isDay);
    const auto utc = read(R"(,"hourly":{"time":[1700000000],"temperature_2m":[1],"weather_code":[1],"is_day":[1]})");
    EXPECT_EQ(utc->hourly.at(0).hour, 22);
    // A missing hourly list costs the hours but not the report.
    EXPECT_TRUE(read(R"(,"hourly":{"time":[1700000000],"temperature_2m":[1],"weather_code":[1]})")->hourly.empty());
}

// Replies that are broken, or say what no air can be, give the fallback: no report, or the value left out.
TEST(WeatherTest, BrokenOrAbsurdForecastsNeverBecomeAReport)
{
    // The first group lacks a usable current temperature or code: missing, of the wrong type, too
    // large for a double, or beyond a possible temperature. In the last three the current values
    // are fine, but a malformed hour, offset or daily section still rejects the whole reply.
    const std::vector<const char*> none = {
        "",
        "[]",
        "{}",
        R"({"current":null})",
        R"({"current":{"temperature_2m":null,"weather_code":1,"is_day":1}})",
        R"({"current":{"temperature_2m":20,"is_day":1}})",
        R"({"current":{"temperature_2m":"20","weather_code":1,"is_day":1}})",
        R"({"current":{"temperature_2m":1e400,"weather_code":1,"is_day":1}})",
        R"({"current":{"temperature_2m":4000,"weather_code":1,"is_day":1}})",
        R"({"current":{"temperature_2m":20,"weather_code":1.5,"is_day":1}})",
        R"({"current":{"temperature_2m":20,"weather_code":1,"is_day":1},"hourly":{"time":["x"]}})",
        R"({"current":{"temperature_2m":20,"weather_code":1,"is_day":1},"utc_offset_seconds":99999999999})",
        R"({"current":{"temperature_2m":20,"weather_code":1,"is_day":1},"daily":{"temperature_2m_max":"a","temperature_2m_min":[]}})",
    };
    for (const char* body : none) EXPECT_EQ(OpenMeteo::parseForecast(body, "P", now), std::nullopt) << body;

    const auto odd = OpenMeteo::parseForecast(
        R"({"current":{"temperature_2m":20,"weather_code":123456,"is_day":1},)"
        R"("daily":{"temperature_2m_max":[9000],"temperature_2m_min":[-500]},)"
        R"("hourly":{"time":[1e300,1700000000],"temperature_2m":[1,-999],"weather_code":[1,1],"is_day":[1,1]}})",
        "P", now);
    ASSERT_TRUE(odd);
    // The highs and lows are well-formed but impossible, so each falls back to the current 20
    // instead of rejecting the report.
    EXPECT_EQ(odd->high, 20);
    EXPECT_EQ(odd->low, 20);
    // The first hour falls out for its time, the second for its temperature of -999.
    EXPECT_TRUE(odd->hourly.empty());
    EXPECT_EQ(WeatherDisplay::activity(*WeatherDisplay::state(*odd, now)).detail, "P: \u2014");
}

TEST(WeatherTest, AReportIsFreshThenStaleThenGone)
{
    EXPECT_EQ(WeatherDisplay::state(std::nullopt, now), std::nullopt);
    // Both limits belong to the later state: at 3600 seconds a report is already stale, and at
    // 43200, twelve hours, it is gone. A negative age, from a clock that was set back, counts as
    // fresh.
    const struct {
        double age;
        bool shown, stale;
    } cases[] = {{600, true, false},  {3599, true, false},   {3600, true, true},
                 {43199, true, true}, {43200, false, false}, {-300, true, false}};
    for (const auto& c : cases) {
        const auto state = WeatherDisplay::state(report(20, 0, true, now - c.age), now);
        EXPECT_EQ(state.has_value(), c.shown) << c.age;
        // The stale mark holds the time of the fetch, not the moment when the report turned stale.
        if (state) EXPECT_EQ(state->staleSince, c.stale ? std::optional(now - c.age) : std::nullopt) << c.age;
    }
    // An age of 4000 seconds is past the hour, which gives the warning tone. 21.6 is shown as 22,
    // and code 2 at night gives the cloud with a moon.
    const auto r = report(21.6, 2, false, now - 4000);
    const ActivityItem item = WeatherDisplay::activity(*WeatherDisplay::state(r, now));
    EXPECT_EQ(item, ActivityItem("weather", ActivityKind::weather, "22\u00B0", "Recife: Parcialmente nublado",
                                 "cloud.moon.fill", ActivityTone::warning));
    EXPECT_EQ(WeatherDisplay::activity(*WeatherDisplay::state(report(20, 555, true, now), now)).symbol,
              "thermometer.medium");
}

}  // namespace
