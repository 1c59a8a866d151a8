/*
 * Picks the settings sections that show the preview and computes the factor that shrinks its
 * content to fit.
 */
#include "SkerrowKit/Config/SettingsPreview.h"

#include <algorithm>

namespace skerrow::SettingsPreview {

bool isShown(std::string_view sectionID)
{
    return std::find(sectionIDs.begin(), sectionIDs.end(), sectionID) != sectionIDs.end();
}

double scale(Size content, double availableWidth, double maxHeight)
{
    // Written as "not above zero" so that a NaN size gives 0 too.
    if (!(content.width > 0) || !(content.height > 0) || !(availableWidth > 0) || !(maxHeight > 0)) return 0;
    // Content of 760 by 380 in 570 by 190 gives ratios 0.75 and 0.5, so the height decides and the
    // factor is 0.5.
    return std::min({1.0, availableWidth / content.width, maxHeight / content.height});
}

Size scaledSize(Size content, double availableWidth, double maxHeight)
{
    const double factor = scale(content, availableWidth, maxHeight);
    return {content.width * factor, content.height * factor};
}

}  // namespace skerrow::SettingsPreview
