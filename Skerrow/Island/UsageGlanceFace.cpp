#include "Skerrow/Island/UsageGlanceFace.h"

#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include <QString>
#include <QVariantList>

namespace skerrow {

QVariantMap usageGlanceFace(const UsageGlance& glance, const UsageGlanceSettings& settings, Date now)
{
    const auto entry = [&](const UsageGlanceLook::Entry& e) {
        const double shown = UsageGlanceLook::shown(e.used, settings.display);
        return QVariantMap{
            {"kind", e.kind == UsageGlanceLook::Window::week ? QStringLiteral("week") : QStringLiteral("fiveHour")},
            {"fraction", UsageGlanceLook::fraction(shown)},
            {"text", QString::number(UsageGlanceLook::rounded(shown))},
            {"tone", static_cast<int>(UsageGlanceLook::tone(e, settings.color, now))},
        };
    };
    const auto visible = UsageGlanceLook::visible(UsageGlanceLook::entries(glance), settings.windows);
    QVariantList entries;
    for (const auto& e : visible) entries.append(entry(e));
    QVariantMap face{{"style", QString::fromStdString(std::string(UsageGlanceOptions::rawValue(settings.style)))},
                     {"entries", entries}};
    if (const auto top = UsageGlanceLook::highest(visible)) face["highest"] = entry(*top);
    return face;
}

}  // namespace skerrow
