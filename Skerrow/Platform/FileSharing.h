#pragma once

namespace skerrow::FileSharing {

/// Whether files can be sent to nearby devices by AirDrop: there is no such service on this desktop.
constexpr bool airDropAvailable() { return false; }

}  // namespace skerrow::FileSharing
