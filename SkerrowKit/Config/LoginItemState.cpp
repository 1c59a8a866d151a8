/*
 * Maps the system's numeric login-item status to the state the settings show, and decides from
 * that state and the stored wish whether the item should be registered again.
 */
#include "SkerrowKit/Config/LoginItemState.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

// No status yields `unavailable`, so a caller has to set that state itself.
LoginItemState LoginItemStates::fromStatus(int status)
{
    switch (status) {
    case 1: return LoginItemState::enabled;
    case 2: return LoginItemState::requiresApproval;
    default: return LoginItemState::disabled;
    }
}

bool LoginItemStates::isOn(LoginItemState state)
{
    return state == LoginItemState::enabled || state == LoginItemState::requiresApproval;
}

std::optional<std::string> LoginItemStates::note(LoginItemState state)
{
    switch (state) {
    case LoginItemState::requiresApproval:
        return L("Bloqueado pela sessão. Permita o início automático do Brimlet nas configurações do sistema.");
    case LoginItemState::unavailable: return L("O sistema não permitiu configurar o início automático agora.");
    default: return std::nullopt;
    }
}

bool LoginItemRepair::wanted(std::optional<bool> stored, LoginItemState state)
{
    // A stored false wins even over `enabled`; the state counts only when nothing is stored.
    return stored ? *stored : state == LoginItemState::enabled;
}

bool LoginItemRepair::shouldRegister(bool wanted, LoginItemState state)
{
    // `requiresApproval` and `unavailable` lead to no new registration, even when wanted.
    return wanted && state == LoginItemState::disabled;
}

}  // namespace skerrow
