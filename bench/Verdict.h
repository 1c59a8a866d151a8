#pragma once

namespace skerrow::bench {

/// The verdict on a benchmark's goal: "met" or "NOT met" in a release build, and no verdict where the figures
/// time the build's own checks rather than the program (sanitizers, no optimisation).
const char* verdict(bool met);

/// Whether this build's figures can meet or miss a goal at all.
bool givesVerdicts();

}  // namespace skerrow::bench
