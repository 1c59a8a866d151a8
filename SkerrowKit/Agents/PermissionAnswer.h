#pragma once

#include "SkerrowKit/Agents/PermissionDecision.h"

#include <string>
#include <string_view>

namespace skerrow {

/// The user's answer to one waiting permission request, from wherever it was given. Every answer reaches the
/// sessions service in this one form, so the rules on what may be answered hold for all of them alike.
struct PermissionAnswer {
    /// Where the user answered.
    enum class Source { card, hotkey };

    std::string id;
    PermissionDecision decision = PermissionDecision::terminal;
    Source source = Source::card;

    /// How the log names the place: "no cartão", "pelo teclado".
    static std::string_view sourceText(Source source);

    bool operator==(const PermissionAnswer&) const = default;
};

}  // namespace skerrow
