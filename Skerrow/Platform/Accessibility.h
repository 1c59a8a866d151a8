#pragma once

namespace skerrow {

/// The desktop's accessibility wishes that the island's motion follows.
namespace Accessibility {

/// Reduce motion: Qt offers no such setting on Linux, so BRIMLET_REDUCE_MOTION=1 in the environment stands for
/// it. Read at the moment an animated step starts.
bool reduceMotion();

}  // namespace Accessibility
}  // namespace skerrow
