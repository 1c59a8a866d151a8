#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What is left of today: the next events, the due reminders and the agents at work, as the day summary's
/// prompt and as a fingerprint that tells whether the day changed.
struct DaySummaryInput {
    struct Event {
        /// On one line, at most `maxTitle` characters.
        std::string title;
        /// The start as the locale writes a short time; nothing for an all-day event.
        std::optional<std::string> time;
        bool operator==(const Event&) const = default;
    };
    /// The titles of the incomplete reminders that are due; undated ones never count.
    struct Reminders {
        std::vector<std::string> overdue;
        std::vector<std::string> today;
    };

    static constexpr std::size_t maxEvents = 5, maxReminders = 5, maxTitle = 60;

    std::vector<Event> events;
    int moreEvents = 0;
    /// Overdue ones first.
    std::vector<std::string> reminders;
    int overdue = 0;
    int remindersTotal = 0;
    int working = 0;
    int waiting = 0;

    static DaySummaryInput make(const std::vector<CalendarEvent>& events, const Reminders& reminders,
                                const std::vector<AgentSession>& sessions, Date now, const Calendar& calendar,
                                const std::string& locale);
    /// The short time of a moment, with plain spaces.
    static std::string clock(Date date, const Calendar& calendar, const std::string& locale);

    bool isEmpty() const { return events.empty() && remindersTotal == 0 && working == 0 && waiting == 0; }
    std::string body(std::string_view language, bool includeAgents) const;
    /// Changes with the events and reminders, never with the agents or the language.
    std::string fingerprint() const { return body("-", false); }

    bool operator==(const DaySummaryInput&) const = default;
};

/// The two or three sentences about the rest of the day: the model's prompt and clean-up, and a text written
/// without the model.
namespace DaySummary {

inline constexpr std::size_t maxLength = 260;
/// Age after which a summary of an unchanged day is made again.
inline constexpr double ttl = 900;

std::string_view instructions();
std::string prompt(const DaySummaryInput& input, std::string_view language);
/// The whole answer on one line without markup; nothing when nothing is left.
std::optional<std::string> text(std::string_view answer);
std::string fallback(const DaySummaryInput& input);

}  // namespace DaySummary

/// The last day summary, or the last failed attempt, with the day it was made for.
class DaySummaryCache {
public:
    struct Entry {
        std::string fingerprint;
        /// Nothing records a failure.
        std::optional<std::string> text;
        Date at;
        bool operator==(const Entry&) const = default;
    };

    /// The summary of this very day, however old.
    std::optional<std::string> text(const DaySummaryInput& input, Date now) const;
    /// Only while the island is open and the model can write; at once for a new day, else after `ttl`.
    bool needsGeneration(const DaySummaryInput& input, bool isOpen, bool available, Date now) const;
    void store(std::string text, const DaySummaryInput& input, Date now);
    void storeFailure(const DaySummaryInput& input, Date now);

    bool operator==(const DaySummaryCache&) const = default;

private:
    std::optional<Entry> m_entry;
};

}  // namespace skerrow
