#pragma once

#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <string_view>
#include <vector>

namespace skerrow {

/// Our own reader of the dates people write in a line, in Portuguese and English: "hoje", "amanhã", "depois de
/// amanhã", weekdays ("na sexta", "next friday"), "dia 12", "12/03" and "12/03/2027", "em 3 dias", each optionally
/// with a time ("às 15h", "15h30", "10:30", "9am", "às 8 da noite", "meio-dia"), a time alone, and "em 2 horas".
/// Dates lie in the calendar's zone; a weekday or a day of the month means the next one to come.
namespace DatePhrases {

std::vector<ReminderDateMatch> find(std::string_view text, Date now, const Calendar& calendar);

/// `find` as a quick-add detection for the given moment and calendar.
ReminderQuickAdd::Detection detection(Date now, Calendar calendar);

}  // namespace DatePhrases
}  // namespace skerrow
