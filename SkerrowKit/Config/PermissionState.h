#pragma once

#include <string>

namespace skerrow {

/// Where a walkthrough step's permission stands.
enum class PermissionState { granted, denied, notAsked, unknown };

namespace PermissionStates {

/// The badge text: "Dada", "Negada", "Não pedida", "Ainda não usada".
std::string label(PermissionState state);

}  // namespace PermissionStates
}  // namespace skerrow
