#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Island/UsageGlanceEntry.h"

#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Support/Date.h"

namespace skerrow {

/// What `UsageGlanceView` draws of a glance in a look: its `style`, the windows shown (at most the two, `first`
/// and `second`) and the `highest` of them. A default one is absent.
struct UsageGlanceFace {
    Q_GADGET
    QML_VALUE_TYPE(usageGlanceFace)
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(QString style MEMBER style CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(skerrow::UsageGlanceEntry first READ first CONSTANT)
    Q_PROPERTY(skerrow::UsageGlanceEntry second READ second CONSTANT)
    Q_PROPERTY(skerrow::UsageGlanceEntry highest MEMBER highest CONSTANT)
public:
    static UsageGlanceFace of(const UsageGlance& glance, const UsageGlanceSettings& settings, Date now);

    int count() const { return static_cast<int>(entries.size()); }
    UsageGlanceEntry first() const { return entries.value(0); }
    UsageGlanceEntry second() const { return entries.value(1); }

    bool present = false;
    QString style = QStringLiteral("aneis");
    QList<UsageGlanceEntry> entries;
    UsageGlanceEntry highest;

    bool operator==(const UsageGlanceFace&) const = default;
};

}  // namespace skerrow
