/*
 * Builds the stay-awake menu's entries and turns a chosen index back into a mode. Position alone
 * ties the two together, so the entry list and the switch must change in step.
 */
#include "SkerrowKit/Features/Shortcuts/StayAwakeMenu.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

std::array<StayAwakeMenu::Entry, StayAwakeMenu::count> StayAwakeMenu::entries(const StayAwakeMode& mode)
{
    using Kind = StayAwakeMode::Kind;
    // An `until` mode's hours as stored: a passed end still counts until the service turns it off.
    const long long hours = mode.kind == Kind::until ? mode.hours : 0;
    // An `until` mode stored with 0 hours checks no row.
    return {{
        {L("Enquanto um agente trabalha"), mode.kind == Kind::whileAgent},
        {L("Por 1 hora"), hours == 1},
        {L("Por 2 horas"), hours == 2},
        {L("Por 3 horas"), hours == 3},
        {L("Até eu desligar"), mode.kind == Kind::forever_},
        {L("Desligar"), false},
    }};
}

std::optional<StayAwakeMode> StayAwakeMenu::mode(std::size_t index, Date now)
{
    switch (index) {
    case 0: return StayAwakeMode::whileAgent();
    case 1:
    case 2:
    // Here the index is itself the number of hours: 2 sets an end 7200 seconds after `now`.
    case 3: return StayAwakeMode::hoursFrom(static_cast<long long>(index), now);
    case 4: return StayAwakeMode::forever_();
    case 5: return StayAwakeMode::off();
    }
    return std::nullopt;
}

}  // namespace skerrow
