/*
 * Builds the preview's sample data as plain values: each function takes the time or language it
 * needs and returns a fresh result, with no state kept between calls. Times are seconds added to
 * or taken from `now`, so the scene looks current whenever it is built. Fixture texts are written
 * in Portuguese and go through fake, which swaps in the English variant where the table has one;
 * the plan labels go through L instead.
 */
#include "SkerrowKit/Config/DemoScene.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skerrow::DemoScene {
namespace {

constexpr double minute = 60;
constexpr double hour = 3600;
constexpr double day = 24 * hour;

// Looked up by the exact Portuguese text, so a fixture reworded below must be reworded here too,
// or the English scene shows it in Portuguese.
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

// Tests the prefix alone, in lower case: "en-GB" counts, "pt-BR" and "EN" do not.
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
    // The day's bounds come from the calendar; fixed 24-hour steps stand in only when it gives no
    // date.
    const Date today = calendar.startOfDay(now).value_or(now);
    const Date tomorrow = calendar.addingDays(today, 1).value_or(today + 24 * hour);
    const Date afterTomorrow = calendar.addingDays(today, 2).value_or(today + 48 * hour);
    // Takes the offset from now unless that comes too close to midnight, when the event is held at
    // a fixed distance before it. At 10:00 lunch falls at 13:00; at 22:00 it would fall at 1:00,
    // so it is set to 23:25.
    const auto todayAt = [&](double fromNow, double beforeMidnight) {
        return std::min(now + fromNow, tomorrow - beforeMidnight);
    };
    // Held back, the three start at 23:15, 23:25 and 23:35, and the last end is 23:40. The offsets
    // grow while the distances to midnight shrink, which keeps the starts in this order at any
    // hour.
    const Date standup = todayAt(30 * minute, 45 * minute);
    const Date lunch = todayAt(3 * hour, 35 * minute);
    const Date review = todayAt(5 * hour, 25 * minute);
    return {
        event("e1", fake("Daily do time", english), standup, standup + 15 * minute, "trabalho"),
        event("e2", fake("Almoço com a Marina", english), lunch, lunch + 15 * minute, "pessoal"),
        event("e3", fake("Revisão de design", english), review, review + 5 * minute, "trabalho"),
        event("e4", fake("Dentista", english), tomorrow + 9 * hour, tomorrow + 10 * hour, "pessoal"),
        event("e5", fake("Lançamento v2", english), afterTomorrow + 14 * hour, afterTomorrow + 15 * hour, "trabalho"),
    };
}

std::vector<AgentSession> sessions(Date now, bool english)
{
    // Both ages are seconds before now, so startedAgo has to be the larger: the first session
    // began an hour ago and last changed 40 seconds ago. Without a file, currentFile keeps its
    // default.
    const auto session = [&](std::string id, std::string_view cwd, AgentState state, std::string_view step,
                             double startedAgo, double updatedAgo, std::string terminal,
                             std::optional<std::string_view> file, int added, int removed,
                             std::vector<std::string> tools) {
        AgentSession made;
        made.id = std::move(id);
        made.cwd = fake(cwd, english);
        made.state = state;
        made.step = fake(step, english);
        made.startedAt = now - startedAgo;
        made.updatedAt = now - updatedAgo;
        made.terminalAppID = std::move(terminal);
        if (file) made.currentFile = fake(*file, english);
        made.added = added;
        made.removed = removed;
        made.recentTools = std::move(tools);
        return made;
    };
    return {
        session("a1", "/Users/demo/Projetos/loja-online", AgentState::waiting, "Quer rodar npm install", hour, 40,
                "com.apple.Terminal", "/Users/demo/Projetos/loja-online/package.json", 12, 3, {"Read", "Edit", "Bash"}),
        session("a2", "/Users/demo/Projetos/app-viagens", AgentState::working, "Editando Roteiro.swift", 30 * minute, 5,
                "com.googlecode.iterm2", "/Users/demo/Projetos/app-viagens/Roteiro.swift", 48, 9,
                {"Grep", "Read", "Edit"}),
        session("a3", "/Users/demo/Projetos/blog", AgentState::idle, "Pronto", 2 * hour, 15 * minute,
                "com.apple.Terminal", std::nullopt, 31, 4, {"Edit", "Bash"}),
    };
}

PlanUsage planUsage(Date now)
{
    constexpr double used = 42;
    return {{{"five_hour", L("Sessão"), used, now + 2 * hour},
             {"seven_day", L("Semanal"), used, now + 3 * day},
             {"seven_day_sonnet", L("Sonnet semanal"), used, now + 3 * day}}};
}

NowPlaying track(bool english)
{
    NowPlaying playing;
    playing.source = MediaSource::music;
    // None of these three texts is in englishTexts, so they read the same in both languages.
    playing.title = fake("Noite de Verão", english);
    playing.artist = fake("Lia Ventura", english);
    playing.album = fake("Lia Ventura Ao Vivo", english);
    // A position of 87 in 214 is about 41 % of the track.
    playing.duration = 214;
    playing.position = 87;
    playing.isPlaying = true;
    playing.volume = 70;
    playing.shuffle = false;
    playing.repeatMode = RepeatMode::off;
    playing.loved = false;
    return playing;
}

}  // namespace skerrow::DemoScene
