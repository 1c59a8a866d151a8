/*
 * Words a permission state for the walkthrough badge; a value outside the enum gives an empty
 * string, and `OnboardingPage::of` calls it only for steps that ask.
 */
#include "SkerrowKit/Config/PermissionState.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::PermissionStates {

std::string label(PermissionState state)
{
    switch (state) {
    case PermissionState::granted: return L("Dada");
    case PermissionState::denied: return L("Negada");
    case PermissionState::notAsked: return L("Não pedida");
    case PermissionState::unknown: return L("Ainda não usada");
    }
    return {};
}

}  // namespace skerrow::PermissionStates
