#pragma once

#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Platform/DialogStage.h"

#include <functional>
#include <optional>

namespace skerrow {

/// The add menu's dialog for an address and an optional name.
namespace AddressDialog {

/// Shows the dialog on `stage` without blocking, the stage held until it is answered; `done` gets what was typed,
/// or nothing when cancelled, exactly once.
void ask(const DialogStage& stage, std::function<void(std::optional<ShortcutsService::AddressAnswer>)> done);

}  // namespace AddressDialog
}  // namespace skerrow
