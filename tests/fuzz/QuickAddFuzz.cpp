// The reminders' quick field, read as the user types: every date found names bytes of the text, in order and
// apart; the title left is clean and never empty, and the draft shows and stores its due date.
#include "SkerrowKit/Features/Calendar/DatePhrases.h"
#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"

#include "tests/fuzz/Fuzzing.h"

#include <cmath>

using namespace skerrow;
using skerrow::fuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Calendar calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    const std::string_view text = fuzz::text(data, size);
    const Date now{1772978400};  // a Sunday morning in March 2026

    std::size_t after = 0;
    for (const auto& match : DatePhrases::find(text, now, calendar)) {
        expect(match.begin >= after && match.begin < match.end && match.end <= text.size(),
               "a date that names no bytes of the text, or overlaps another");
        expect(std::isfinite(match.date.secondsSince1970) && calendar.components(match.date),
               "a date the calendar cannot hold");
        after = match.end;
    }

    const auto draft = ReminderQuickAdd::parse(text, DatePhrases::detection(now, calendar));
    if (!draft) return 0;
    // A text of dashes and commas alone is a reminder without a title; a date alone is none.
    expect(!draft->due || !draft->title.empty(), "a reminder of a date alone");
    expect(ReminderQuickAdd::cleanedTitle(draft->title) == draft->title, "a title that is not clean");
    expect(!draft->hasTime || draft->due, "a time of day without a date");
    expect(ReminderQuickAdd::components(*draft, calendar).has_value() == draft->due.has_value(),
           "a due date that cannot be stored, or one made up");
    expect(ReminderQuickAdd::preview(*draft, calendar, "pt_BR").starts_with(draft->title),
           "a preview of another title");
    return 0;
}
