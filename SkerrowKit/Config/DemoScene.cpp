#include "SkerrowKit/Config/DemoScene.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skerrow::DemoScene {
namespace {

constexpr double minute = 60;
constexpr double hour = 3600;

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> englishTexts = {{
    {"Daily do time", "Team standup"},
    {"Almoço com a Marina", "Lunch with Marina"},
    {"Revisão de design", "Design review"},
    {"Dentista", "Dentist"},
    {"Lançamento v2", "v2 launch"},
    {"/Users/demo/Projetos/loja-online", "/Users/demo/Projects/online-store"},
    {"Quer rodar npm install", "Wants to run npm install"},
    {"/Users/demo/Projetos/loja-online/package.json", "/Users/demo/Projects/online-store/package.json"},
    {"/Users/demo/Projetos/app-viagens", "/Users/demo/Projects/travel-app"},
    {"Editando Roteiro.swift", "Editing Itinerary.swift"},
    {"/Users/demo/Projetos/app-viagens/Roteiro.swift", "/Users/demo/Projects/travel-app/Itinerary.swift"},
    {"/Users/demo/Projetos/blog", "/Users/demo/Projects/blog"},
    {"Pronto", "Done"},
}};

CalendarEvent event(std::string id, std::string title, Date start, Date end, std::string calendarID)
{
    CalendarEvent made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.start = start;
    made.end = end;
    made.calendarID = std::move(calendarID);
    return made;
}

}  // namespace

bool isEnglish(std::string_view localization) { return localization.starts_with("en"); }

std::string fake(std::string_view text, bool english)
{
    if (english) {
        for (const auto& [portuguese, variant] : englishTexts) {
            if (portuguese == text) return std::string(variant);
        }
    }
    return std::string(text);
}

std::vector<CalendarEvent> events(Date now, const Calendar& calendar, bool english)
{
    const Date today = calendar.startOfDay(now).value_or(now);
    const Date tomorrow = calendar.addingDays(today, 1).value_or(today + 24 * hour);
    const Date afterTomorrow = calendar.addingDays(today, 2).value_or(today + 48 * hour);
    const auto todayAt = [&](double fromNow, double beforeMidnight) {
        return std::min(now + fromNow, tomorrow - beforeMidnight);
    };
    const Date standup = todayAt(30 * minute, 45 * minute);
    const Date lunch = todayAt(3 * hour, 35 * minute);
    const Date review = todayAt(5 * hour, 25 * minute);
    return {
        event("e1", fake("Daily do time", english), standup, standup + 15 * minute, "trabalho"),
        event("e2", fake("Almoço com a Marina", english), lunch, lunch + 15 * minute, "pessoal"),
        event("e3", fake("Revisão de design", english), review, review + 5 * minute, "trabalho"),
        event("e4", fake("Dentista", english), tomorrow + 9 * hour, tomorrow + 10 * hour, "pessoal"),
        event("e5", fake("Lançamento v2", english), afterTomorrow + 14 * hour, afterTomorrow + 15 * hour,
              "trabalho"),
    };
}

}  // namespace skerrow::DemoScene
