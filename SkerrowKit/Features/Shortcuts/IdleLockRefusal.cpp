/*
 * Sorts failed requests for the sleep lock into a few refusals and words them for the user. The
 * bus error's name picks the refusal, and status joins its title and reason into one line. A
 * missing system bus is not among the results of fromBusError, so the caller has to set that case
 * itself.
 */
#include "SkerrowKit/Features/Shortcuts/IdleLockRefusal.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::IdleLockRefusals {

IdleLockRefusal fromBusError(std::string_view errorName)
{
    // Both names mean that nobody on the bus holds the requested name, so no service was there to
    // refuse.
    if (errorName == "org.freedesktop.DBus.Error.ServiceUnknown" ||
        errorName == "org.freedesktop.DBus.Error.NameHasNoOwner") {
        return IdleLockRefusal::noLogind;
    }
    if (errorName == "org.freedesktop.DBus.Error.NoReply" || errorName == "org.freedesktop.DBus.Error.Timeout" ||
        errorName == "org.freedesktop.DBus.Error.TimedOut") {
        return IdleLockRefusal::noAnswer;
    }
    // Any other error name, an unknown or empty one included, counts as a refusal.
    return IdleLockRefusal::denied;
}

std::string title(IdleLockRefusal refusal)
{
    return L(refusal == IdleLockRefusal::noSystemBus ? "Indisponível" : "Recusado");
}

std::string reason(IdleLockRefusal refusal)
{
    switch (refusal) {
    case IdleLockRefusal::noSystemBus: return L("sem o barramento do sistema, o computador pode dormir");
    case IdleLockRefusal::noLogind: return L("o logind não está rodando, o computador pode dormir");
    case IdleLockRefusal::denied: return L("o logind recusou o bloqueio, o computador pode dormir");
    case IdleLockRefusal::noAnswer: return L("o logind não respondeu, o computador pode dormir");
    }
    return {};
}

std::string status(IdleLockRefusal refusal) { return L("%@ · %@", title(refusal), reason(refusal)); }

}  // namespace skerrow::IdleLockRefusals
