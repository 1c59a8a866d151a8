/*
 * Sorts reminders into overdue, today and undated lists, turns those into the rows of a card, and
 * answers two smaller questions: how many rows a height holds and which permission prompt to
 * offer. The result of group is the input of cardContent, and rowLimit yields a number of the kind
 * cardContent takes as its limit. Apart from one collator kept per thread for comparing titles,
 * the functions hold no state and work from their arguments alone.
 */
#include "SkerrowKit/Features/Calendar/Reminders.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace skerrow::Reminders {
namespace {

/// The user's collator, one per thread (a collator is not safe to share while comparing). Without a locale of the
/// user's (POSIX, whose order is the code points'), the common order of every language.
const icu::Collator* collator()
{
    // Built at a thread's first comparison and kept until the thread ends, a failed creation
    // (null) included, so a later change of the user's locale does not reach a thread that already
    // has one.
    thread_local std::unique_ptr<icu::Collator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        const std::string user = AppLocale::userLocale();
        const icu::Locale where = user == "en_US_POSIX" ? icu::Locale::getRoot() : icu::Locale(user.c_str());
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(where, status));
        return U_SUCCESS(status) ? std::move(c) : nullptr;
    }();
    return made.get();
}

}  // namespace

bool localizedLess(std::string_view a, std::string_view b)
{
    const icu::Collator* by = collator();
    // Plain byte order stands in when there is no collator, and again below when a comparison
    // fails.
    if (!by) return a < b;
    UErrorCode status = U_ZERO_ERROR;
    const auto order = by->compareUTF8(icu::StringPiece(a.data(), int32_t(a.size())),
                                       icu::StringPiece(b.data(), int32_t(b.size())), status);
    return U_SUCCESS(status) ? order == UCOL_LESS : a < b;
}

ReminderSections group(const std::vector<ReminderItem>& items, Date now, const Calendar& calendar, bool includeUndated,
                       const std::set<std::string>& excludedLists)
{
    const auto today = calendar.startOfDay(now);
    const auto tomorrow = today ? calendar.addingDays(*today, 1) : std::nullopt;
    // Without both day bounds nothing can be placed, so even the undated list comes back empty.
    if (!today || !tomorrow) return {};
    ReminderSections sections;
    for (const ReminderItem& item : items) {
        if (excludedLists.contains(item.listID)) continue;
        if (!item.due) {
            if (includeUndated) sections.undated.push_back(item);
            continue;
        }
        // At 15:00 a timed reminder due at 14:00 is overdue, but a day-only one due today carries
        // 00:00 and must be measured against the start of the day, or it would be overdue from the
        // first moment.
        const Date threshold = item.hasTime ? now : *today;
        // A reminder due tomorrow or later matches neither branch and is left out.
        if (*item.due < threshold) sections.overdue.push_back(item);
        else if (*item.due < *tomorrow) sections.today.push_back(item);
    }
    // Both dated lists hold items with a due date, which the comparisons dereference.
    std::stable_sort(sections.overdue.begin(), sections.overdue.end(),
                     [](const ReminderItem& a, const ReminderItem& b) { return *a.due < *b.due; });
    // Day-only reminders sort as the far future: after the timed ones, in the order they came.
    const auto sortMoment = [](const ReminderItem& item) {
        return item.hasTime ? item.due->secondsSince1970 : std::numeric_limits<double>::max();
    };
    std::stable_sort(sections.today.begin(), sections.today.end(),
                     [&](const ReminderItem& a, const ReminderItem& b) { return sortMoment(a) < sortMoment(b); });
    std::stable_sort(sections.undated.begin(), sections.undated.end(),
                     [](const ReminderItem& a, const ReminderItem& b) { return localizedLess(a.title, b.title); });
    return sections;
}

ReminderCardContent cardContent(const ReminderSections& sections, int limit)
{
    std::vector<ReminderRow> all;
    for (const ReminderItem& item : sections.overdue) all.push_back({item, true});
    for (const ReminderItem& item : sections.today) all.push_back({item, false});
    for (const ReminderItem& item : sections.undated) all.push_back({item, false});
    // A limit of zero or less still shows one row.
    const auto shown = std::size_t(std::max(limit, 1));
    ReminderCardContent content;
    // Counted before the resize below, which loses the full size: 9 rows with a limit of 4 give 5
    // hidden.
    content.hidden = int(all.size() > shown ? all.size() - shown : 0);
    all.resize(std::min(all.size(), shown));
    content.rows = std::move(all);
    return content;
}

int rowLimit(double height, double headerHeight, double footerHeight, double rowHeight, double verticalPadding)
{
    // Written as a negated comparison so that NaN also ends here.
    if (!(rowHeight > 0)) return 1;
    // With height 200, padding 20, header 30, footer 20 and rows of 40, 130 / 40 = 3.25 gives 3.
    const double rows = std::floor((height - verticalPadding - headerHeight - footerHeight) / rowHeight);
    // Geometry that is not finite clamps like any other.
    if (!(rows >= 1)) return 1;
    // The cap comes before the conversion, since an infinite value has no int.
    return rows > 6 ? 6 : int(rows);
}

std::optional<RemindersPrompt> prompt(ReminderAuthorization authorization, bool wanted)
{
    if (!wanted) return std::nullopt;
    switch (authorization) {
    case ReminderAuthorization::notDetermined: return RemindersPrompt::requestAccess;
    case ReminderAuthorization::granted: return std::nullopt;
    case ReminderAuthorization::denied: return RemindersPrompt::openSettings;
    }
    return std::nullopt;
}

bool isWanted(const Preferences& defaults) { return defaults.boolean(grantedBeforeKey).value_or(false); }

}  // namespace skerrow::Reminders
