#pragma once

#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// The line under the season choice: the look worn now and, while the date decides, the next one and its day.
namespace SeasonStatus {

/// "Vice", "Natal", or "Padrão" for no look.
std::string name(std::optional<SeasonLook> look);

/// "Agora: Vice · troca para Natal em 1 de dez. de 2026" for the automatic choice, "Agora: Natal" otherwise or
/// when the look never changes; the day in `locale`'s medium date.
std::string text(SeasonChoice choice, Date now, const Calendar& calendar, const std::string& locale);

}  // namespace SeasonStatus
}  // namespace skerrow
