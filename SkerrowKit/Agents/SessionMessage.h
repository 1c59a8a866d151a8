#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Which session a message typed into the island goes to, and how its text is prepared.
namespace SessionMessage {

/// In characters.
inline constexpr std::size_t maxLength = 4000;

/// Among local sessions only: the pinned one, or the first when nothing is pinned. A pinned id that is not a
/// local session gives nothing, never another session.
std::optional<AgentSession> target(const std::vector<AgentSession>& sessions, const std::optional<std::string>& pinned);

/// Trimmed and cut to `maxLength`; nothing when only blanks remain.
std::optional<std::string> prepared(std::string_view text);
bool isTruncated(std::string_view text);

std::optional<std::string> destination(const std::optional<AgentSession>& session);
std::string placeholder(const std::optional<AgentSession>& session);
/// The field lets go of a target it fixed itself once its text is empty.
bool shouldUnpin(bool textEmpty, bool chosenByUser);
/// A session the user picked stops being their choice once it has gone, or once fewer than two sessions (`ids`)
/// are left to choose from.
bool choiceLapses(const std::vector<std::string>& ids, const std::optional<std::string>& pinned);

}  // namespace SessionMessage
}  // namespace skerrow
