/*
 * Turns a usage glance and its settings into a plain value for drawing. The windows the settings
 * let through are converted one by one, and the highest is picked from those same windows, so a
 * hidden one never becomes it.
 */
#include "Skerrow/Island/UsageGlanceFace.h"

#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

namespace skerrow {

UsageGlanceFace UsageGlanceFace::of(const UsageGlance& glance, const UsageGlanceSettings& settings, Date now)
{
    const auto entry = [&](const UsageGlanceLook::Entry& e) {
        // The fraction and the text both follow the display setting; the tone is worked out from
        // the entry itself.
        const double shown = UsageGlanceLook::shown(e.used, settings.display);
        return UsageGlanceEntry{
            .present = true,
            .kind = e.kind == UsageGlanceLook::Window::week ? QStringLiteral("week") : QStringLiteral("fiveHour"),
            .fraction = UsageGlanceLook::fraction(shown),
            .text = QString::number(UsageGlanceLook::rounded(shown)),
            .tone = static_cast<int>(UsageGlanceLook::tone(e, settings.color, now)),
        };
    };
    const auto visible = UsageGlanceLook::visible(UsageGlanceLook::entries(glance), settings.windows);
    UsageGlanceFace face;
    // Set even when no window is visible; the count is then 0.
    face.present = true;
    face.style = QString::fromStdString(std::string(UsageGlanceOptions::rawValue(settings.style)));
    for (const auto& e : visible) face.entries.append(entry(e));
    if (const auto top = UsageGlanceLook::highest(visible)) face.highest = entry(*top);
    return face;
}

}  // namespace skerrow
