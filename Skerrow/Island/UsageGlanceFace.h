#pragma once

#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Support/Date.h"

#include <QVariantMap>

namespace skerrow {

/// What `UsageGlanceView` draws of a glance in a look: its `style`, the `entries` of the windows shown (each
/// `kind`, `fraction`, `text`, `tone`) and the `highest` of them.
QVariantMap usageGlanceFace(const UsageGlance& glance, const UsageGlanceSettings& settings, Date now);

}  // namespace skerrow
