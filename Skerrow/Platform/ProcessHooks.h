#pragma once

#include <functional>

namespace skerrow {

/// Runs the program's requests for system permissions, so that the island stays open while a prompt is up.
namespace PermissionGate {

/// A permission request: it asks the system and calls `finished` once the answer is in.
using Body = std::function<void(std::function<void()> finished)>;

/// Until the application replaces it at launch, the body runs on the next turn of the main loop.
extern std::function<void(Body)> run;

}  // namespace PermissionGate

/// Presents modal panels from the island, so that the island neither closes nor stays pinned under them.
namespace IslandPanelGate {

/// Runs a modal panel and answers its response.
using Body = std::function<int()>;

/// Until the application replaces it at launch, the body just runs.
extern std::function<int(const Body&)> present;

}  // namespace IslandPanelGate
}  // namespace skerrow
