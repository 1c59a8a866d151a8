#pragma once

#include <array>

namespace skerrow {

/// The levels of the secondary texts and the border, normally and under Increase Contrast.
namespace ContrastBoost {

enum class Role { text2, text3, border };

inline constexpr std::array<Role, 3> allRoles = {Role::text2, Role::text3, Role::border};

inline constexpr double standard(Role role)
{
    switch (role) {
    case Role::text2: return 0.63;
    case Role::text3: return 0.56;
    case Role::border: return 0.12;
    }
    return 0;
}

/// White levels of opaque greys for the texts, the opacity of white for the border.
inline constexpr double increased(Role role)
{
    switch (role) {
    case Role::text2: return 0.82;
    case Role::text3: return 0.72;
    case Role::border: return 0.35;
    }
    return 0;
}

inline constexpr double value(Role role, bool increasedContrast)
{
    return increasedContrast ? increased(role) : standard(role);
}

}  // namespace ContrastBoost
}  // namespace skerrow
