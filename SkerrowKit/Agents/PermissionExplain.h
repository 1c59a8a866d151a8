#pragma once

#include "SkerrowKit/Agents/CommandRisk.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The one plain sentence the on-device model writes about what a waiting request would do: its prompt, and the
/// clean-up that throws away an answer that reassures the user or advises approving or denying.
namespace PermissionExplain {

/// The longest detail, after trimming, that is explained.
inline constexpr std::size_t maxDetail = 1500;
inline constexpr std::size_t maxSentence = 140;

std::string_view instructions();
/// "English" for an English interface, else "português do Brasil".
std::string languageName(const std::string& locale);
/// Nothing for an empty or over-long detail. The detail is only data inside the prompt.
std::optional<std::string> prompt(std::string_view tool, std::string_view detail, std::optional<CommandRisk> risk,
                                  std::string_view language);
/// The answer's first line, cleaned; nothing when it is empty or endorses the request.
std::optional<std::string> sentence(std::string_view answer);

/// The first non-empty line of a model's answer, without quotes, list marks and markup at its ends and with
/// inner runs of spaces collapsed; empty when nothing is left.
std::string firstLine(std::string_view answer);

}  // namespace PermissionExplain
}  // namespace skerrow
