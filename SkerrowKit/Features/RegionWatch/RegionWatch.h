#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Geometry.h"

#include <string>
#include <string_view>

namespace skerrow::RegionWatch {

/// The one activity of the feature: a change, or the window gone.
inline constexpr std::string_view activityID = "regionwatch";
/// Seconds between two samples.
inline constexpr double interval = 2;
/// A sample differs from the reference when its difference is strictly greater.
inline constexpr double threshold = 0.02;
/// Differing samples in a row that confirm a change.
inline constexpr int confirmations = 2;
/// Least seconds between two change alerts.
inline constexpr double cooldown = 10;
/// Capture failures in a row after which the window counts as gone.
inline constexpr int maxFailures = 3;
/// Least width and height of a watched region, in points.
inline constexpr double minSide = 24;
/// Seconds an activity of the feature stays in the island.
inline constexpr double noticeDuration = 6;
/// Widest capture, in pixels.
inline constexpr double maxCaptureWidth = 480;

/// "Mudou": the watched region changed.
ActivityItem activity(const std::string& appName, Date now);
/// "Vigia parou": the watched window went away.
ActivityItem goneActivity(const std::string& appName, Date now);

/// The pixel size a region of `region` points is captured at: twice its size up to 240 points across, about
/// 480 pixels across beyond; each side truncated and at least 1.
Size captureSize(Size region);

}  // namespace skerrow::RegionWatch
