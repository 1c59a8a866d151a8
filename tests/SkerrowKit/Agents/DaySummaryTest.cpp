/*
 * Follows the day's summary from its raw data to the text on show. DaySummaryInput::make reduces
 * events, reminders and agent sessions to a short digest, body turns that into the request for a
 * written summary, and fallback builds plain sentences from the same digest. DaySummary::text
 * cleans the answer that comes back, and DaySummaryCache decides when a stored text may stay and
 * when a new one is due. The data is built around one fixed noon in one time zone, so no result
 * depends on the clock of the machine.
 */
#include "SkerrowKit/Agents/DaySummary.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

Calendar saoPaulo() { return *Calendar::inTimeZone("America/Sao_Paulo"); }

// 2026-03-10 12:00 in São Paulo (UTC-3).
const Date noon = *saoPaulo().date({.year = 2026, .month = 3, .day = 10, .hour = 12, .minute = 0, .second = 0});

// Start and length are in hours, with the start counted from noon: -12 and 24 make the whole of
// today, and 24 is noon tomorrow.
CalendarEvent event(std::string title, double fromNoonHours, double hours, bool allDay = false)
{
    CalendarEvent out;
    // The id has to be copied before the next line moves the title away.
    out.id = title;
    out.title = std::move(title);
    out.start = noon + fromNoonHours * 3600;
    out.end = out.start + hours * 3600;
    out.isAllDay = allDay;
    return out;
}

// Each session gets the same id, which does no harm in a plain list: the digest is checked here
// for how many sessions are in a state, not for which.
AgentSession session(AgentState state, std::optional<std::string> remoteHost = std::nullopt)
{
    AgentSession out;
    out.id = "s";
    out.state = state;
    out.remoteHost = std::move(remoteHost);
    return out;
}

DaySummaryInput make(const std::vector<CalendarEvent>& events, const DaySummaryInput::Reminders& reminders,
                     const std::vector<AgentSession>& sessions = {})
{
    return DaySummaryInput::make(events, reminders, sessions, noon, saoPaulo(), "pt_BR");
}

}  // namespace

TEST(DaySummary, theDigestListsWhatIsLeftOfToday)
{
    // "Acabou" runs from 10:00 to 11:58:48 and is over at noon, and "Amanhã" starts on the next
    // day, so both drop out. The all-day event and the seven meetings from 14:30 on remain, eight
    // in all: five are listed and moreEvents is 3.
    std::vector<CalendarEvent> events = {event("Acabou", -2, 1.98), event("Feriado", -12, 24, true)};
    for (int i = 0; i < 7; ++i) events.push_back(event("Reunião " + std::to_string(i), 2.5 + i * 0.25, 0.25));
    events.push_back(event("Amanhã", 24, 1));
    // The first list holds the overdue reminders, the second the others. They are joined in that
    // order and five of the seven are listed, so the overdue ones are the last to be cut.
    const DaySummaryInput input = make(
        events, {{"Pagar\n  conta", "Ligar"}, {"A", "B", "C", "D", "E"}},
        {session(AgentState::working), session(AgentState::waiting), session(AgentState::idle)});
    ASSERT_EQ(input.events.size(), 5u);
    EXPECT_EQ(input.events[0], (DaySummaryInput::Event{"Feriado", std::nullopt}));
    EXPECT_EQ(input.events[1], (DaySummaryInput::Event{"Reunião 0", "14:30"}));
    EXPECT_EQ(input.moreEvents, 3);
    EXPECT_EQ(input.reminders, (std::vector<std::string>{"Pagar conta", "Ligar", "A", "B", "C"}));
    EXPECT_EQ(input.overdue, 2);
    EXPECT_EQ(input.remindersTotal, 7);
    EXPECT_EQ(input.body("português do Brasil", true),
              "Eventos de hoje que faltam: dia inteiro Feriado; 14:30 Reunião 0; 14:45 Reunião 1; 15:00 Reunião 2; "
              "15:15 Reunião 3; mais 3\nLembretes vencendo (2 atrasados): Pagar conta; Ligar; A; B; C; mais 2\n"
              "Agentes de código: 1 trabalhando, 1 esperando a pessoa\nEscreva em português do Brasil, 2 ou 3 frases "
              "curtas, no máximo 260 caracteres no total.");
    // The sentences count all eight events and not just the five listed, and the next one is the
    // first with a time, as "Feriado" has none.
    EXPECT_EQ(DaySummary::fallback(input),
              "8 eventos hoje, o próximo às 14:30. 7 lembretes pendentes, 2 atrasados. 1 agente trabalhando e 1 "
              "agente esperando você.");
}

TEST(DaySummary, theFallbackSentences)
{
    struct Case {
        const char* name;
        DaySummaryInput input;
        const char* text;
    };
    const Case cases[] = {
        {"free day", make({}, {}, {session(AgentState::idle)}), "Dia livre: sem eventos, lembretes ou agentes ativos."},
        {"one timed", make({event("A", 1, 1)}, {}), "1 evento hoje, às 13:00."},
        {"one all-day", make({event("A", -12, 24, true)}, {}), "1 evento hoje."},
        {"two all-day", make({event("A", -12, 24, true), event("B", -12, 24, true)}, {}), "2 eventos hoje."},
        {"one reminder", make({}, {{}, {"R"}}), "1 lembrete pendente."},
        {"one late", make({}, {{"R"}, {"S"}}), "2 lembretes pendentes, 1 atrasado."},
        {"waiting only", make({}, {}, {session(AgentState::waiting), session(AgentState::waiting)}),
         "2 agentes esperando você."},
        {"working only", make({}, {}, {session(AgentState::working)}), "1 agente trabalhando."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaySummary::fallback(c.input), c.text);
    }
    // An idle agent does not make a day worth a summary.
    EXPECT_TRUE(make({}, {}, {session(AgentState::idle)}).isEmpty());
}

TEST(DaySummary, titlesAreOneLineAndCut)
{
    const auto input = make({event(std::string(61, 'x'), 1, 1)}, {});
    // The mark of the cut counts towards the limit: 61 letters become 59 and the ellipsis, 60
    // characters in all.
    EXPECT_EQ(input.events[0].title, std::string(59, 'x') + "…");
    EXPECT_EQ(DaySummaryInput::clock(noon, saoPaulo(), "en_US"), "12:00 PM");
}

TEST(DaySummary, theAnswerIsCleanedWhole)
{
    // Marks of emphasis and quotes go, and line breaks become blanks. A dash is removed at the
    // start and the end of the answer but kept between words.
    EXPECT_EQ(DaySummary::text("- **Hoje** você tem `duas` reuniões.\n\"Depois\" um lembrete - e nada mais -"),
              "Hoje você tem duas reuniões. Depois um lembrete - e nada mais");
    EXPECT_EQ(DaySummary::text("**--**\n#"), std::nullopt);
    // size() counts bytes: 259 letters and an ellipsis are 260 characters, the limit that the
    // request names, but the ellipsis takes three bytes in UTF-8.
    EXPECT_EQ(DaySummary::text(std::string(300, 'a'))->size(), std::string(259, 'a').size() + 3);
    EXPECT_EQ(DaySummary::instructions().size(), 394u);
}

TEST(DaySummaryCache, whenANewSummaryIsDue)
{
    DaySummaryCache cache;
    DaySummaryInput day = make({event("A", 1, 1)}, {}, {session(AgentState::working)});
    // Either flag being false or a day with nothing in it is enough to hold generation back, even
    // when no text is stored yet.
    EXPECT_FALSE(cache.needsGeneration(day, false, true, noon));
    EXPECT_FALSE(cache.needsGeneration(day, true, false, noon));
    EXPECT_FALSE(cache.needsGeneration(make({}, {}), true, true, noon));
    EXPECT_TRUE(cache.needsGeneration(day, true, true, noon));

    cache.store("Resumo", day, noon);
    DaySummaryInput busier = day;
    // A changed number of working agents keeps the old text on show and asks for a new one once
    // 900 seconds have passed since it was stored.
    busier.working = 2;
    EXPECT_EQ(cache.text(busier, noon + 10000), "Resumo");
    EXPECT_FALSE(cache.needsGeneration(busier, true, true, noon + 899));
    EXPECT_TRUE(cache.needsGeneration(busier, true, true, noon + 900));

    // With other events the stored text would be wrong, so it is withdrawn at once and a new one
    // is due after a single second.
    const DaySummaryInput later = make({event("A", 1, 1), event("B", 3, 1)}, {});
    EXPECT_EQ(cache.text(later, noon), std::nullopt);
    EXPECT_TRUE(cache.needsGeneration(later, true, true, noon + 1));

    // A failure is remembered for its input like a result, so the same request is not repeated
    // right away; at 899 seconds it still waits.
    cache.storeFailure(later, noon);
    EXPECT_EQ(cache.text(later, noon), std::nullopt);
    EXPECT_FALSE(cache.needsGeneration(later, true, true, noon + 899));
}
