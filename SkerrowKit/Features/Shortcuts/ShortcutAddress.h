#pragma once

#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What typed or dropped text may become an address tile.
namespace ShortcutAddress {

inline constexpr std::array<std::string_view, 3> webSchemes = {"http", "https", "mailto"};
/// Never a tile, whatever opens them.
inline constexpr std::array<std::string_view, 5> blockedSchemes = {"javascript", "file", "data", "vbscript", "about"};

/// Answers, for a lower-case scheme, whether an installed application opens it.
using SchemeTest = std::function<bool(std::string_view scheme)>;

/// The URL's absolute text for the typed text ("https://" put in front of a bare host), or nothing. The typed
/// letters are kept; the scheme test is asked only for schemes other than the web and mail ones.
std::optional<std::string> parse(std::string_view text, const SchemeTest& canOpenScheme);
/// The mail address, else the host without a leading "www.", else the scheme.
std::string suggestedName(std::string_view url);
/// The scheme the text carries explicitly, in lower case.
std::optional<std::string> scheme(std::string_view text);

}  // namespace ShortcutAddress

/// The macOS Shortcuts tool's command line and list output.
namespace MacShortcuts {

inline constexpr std::string_view tool = "/usr/bin/shortcuts";
std::vector<std::string> runArguments(std::string_view name);
/// One name a line, trimmed, each once, in the tool's order.
std::vector<std::string> parseList(std::string_view output);

}  // namespace MacShortcuts

/// The ready actions of the Add menu.
enum class ShortcutAction { keepAwakeHour, keepAwakeTwoHours, keepAwakeForever, siri };

namespace ShortcutActions {

inline constexpr std::array<ShortcutAction, 4> allCases = {ShortcutAction::keepAwakeHour,
                                                           ShortcutAction::keepAwakeTwoHours,
                                                           ShortcutAction::keepAwakeForever, ShortcutAction::siri};
inline constexpr std::string_view siriAppPath = "/System/Applications/Siri.app";

std::string_view rawValue(ShortcutAction action);
std::optional<ShortcutAction> fromRaw(std::string_view raw);
/// Not localised: the stored name.
std::string_view title(ShortcutAction action);
std::string_view symbol(ShortcutAction action);
std::optional<StayAwakeMode> awakeMode(ShortcutAction action, Date now);
bool isActive(ShortcutAction action, const StayAwakeMode& mode, Date now);
std::optional<StayAwakeMode> toggled(ShortcutAction action, const StayAwakeMode& mode, Date now);

}  // namespace ShortcutActions

}  // namespace skerrow
