#pragma once

#include "SkerrowKit/Features/Tray/TrayStore.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// An action of the Tray tab's actions card.
enum class TrayAction { moveTo, archive, convert, compress, copyText, removeBackground };

struct TrayActionGroup {
    std::string title;
    std::vector<TrayAction> actions;
    bool operator==(const TrayActionGroup&) const = default;
};

struct TrayActionState {
    bool enabled = true;
    std::optional<std::string> reason;
    bool operator==(const TrayActionState&) const = default;
};

/// What the desktop can do now: the actions that need a service it may lack.
struct TrayCapabilities {
    /// Cutting out a subject needs a segmentation model.
    bool cutout = false;
};

/// The actions card's grid: the groups in rows of two, and which action can run on the tray's files and why not.
namespace TrayActionMenu {

inline constexpr int columns = 2;
inline constexpr std::array<TrayAction, 6> allActions = {TrayAction::moveTo,   TrayAction::archive,
                                                         TrayAction::convert,  TrayAction::compress,
                                                         TrayAction::copyText, TrayAction::removeBackground};

std::string_view rawValue(TrayAction action);
std::optional<TrayAction> fromRawValue(std::string_view raw);
std::string title(TrayAction action);
std::string shortTitle(TrayAction action);
std::string_view symbol(TrayAction action);

std::vector<TrayActionGroup> groups();
std::vector<std::vector<TrayAction>> rows(const TrayActionGroup& group);
int gridRowCount();
std::string label(TrayAction action, std::size_t inRowOf);
TrayActionState state(TrayAction action, const std::vector<std::string>& files, bool busy,
                      const TrayCapabilities& capabilities);
TrayActionState state(TrayAction action, const std::vector<TrayEntry>& entries, bool busy,
                      const TrayCapabilities& capabilities);
/// One note per reason: the short labels of its actions, ": " and the reason.
std::vector<std::string> disabledNotes(const std::vector<std::string>& files, bool busy,
                                       const TrayCapabilities& capabilities);
std::vector<std::string> disabledNotes(const std::vector<TrayEntry>& entries, bool busy,
                                       const TrayCapabilities& capabilities);
/// The paths of the entries whose file is there, in order.
std::vector<std::string> presentFiles(const std::vector<TrayEntry>& entries);

}  // namespace TrayActionMenu
}  // namespace skerrow
