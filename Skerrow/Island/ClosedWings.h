#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Island/UsageGlanceFace.h"
#include "Skerrow/Island/WingItem.h"

namespace skerrow {

/// The closed island's two wings: the track's cover, the usage glance and the wanted stars on the left; the
/// stay-awake cup, the face item and the right item on the right. Absent slots are default items.
struct ClosedWings {
    Q_GADGET
    QML_VALUE_TYPE(closedWings)
    Q_PROPERTY(qreal wing MEMBER wing CONSTANT)
    Q_PROPERTY(qreal sideRoom MEMBER sideRoom CONSTANT)
    Q_PROPERTY(int stars MEMBER stars CONSTANT)
    Q_PROPERTY(QString starsLabel MEMBER starsLabel CONSTANT)
    Q_PROPERTY(bool hidesBars MEMBER hidesBars CONSTANT)
    Q_PROPERTY(bool cup MEMBER cup CONSTANT)
    Q_PROPERTY(bool cupRefused MEMBER cupRefused CONSTANT)
    Q_PROPERTY(QString cupLabel MEMBER cupLabel CONSTANT)
    Q_PROPERTY(bool nowPlaying MEMBER nowPlaying CONSTANT)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying CONSTANT)
    Q_PROPERTY(skerrow::WingItem left MEMBER left CONSTANT)
    Q_PROPERTY(skerrow::WingItem right MEMBER right CONSTANT)
    Q_PROPERTY(skerrow::WingItem face MEMBER face CONSTANT)
    Q_PROPERTY(skerrow::UsageGlanceFace glance MEMBER glance CONSTANT)
public:
    /// The width of each wing.
    qreal wing = 72;
    /// The room of each side's content.
    qreal sideRoom = 50;
    int stars = 0;
    QString starsLabel;
    bool hidesBars = false;
    bool cup = false;
    /// The hold was asked for and refused: the cup warns.
    bool cupRefused = false;
    QString cupLabel;
    bool nowPlaying = false;
    bool isPlaying = false;
    /// The playing track's item.
    WingItem left;
    WingItem right;
    WingItem face;
    UsageGlanceFace glance;

    bool operator==(const ClosedWings&) const = default;
};

}  // namespace skerrow
