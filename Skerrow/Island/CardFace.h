#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The notification card under the closed island's notch. A default one is absent: no card shows.
struct CardFace {
    Q_GADGET
    QML_VALUE_TYPE(cardFace)
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString form MEMBER form CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString header MEMBER header CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(QString nowText MEMBER nowText CONSTANT)
    Q_PROPERTY(bool voice MEMBER voice CONSTANT)
    Q_PROPERTY(QString voiceText MEMBER voiceText CONSTANT)
public:
    bool present = false;
    QString id;
    /// "vice" for the season's banner, "phone" for a phone message, else "standard".
    QString form = QStringLiteral("standard");
    /// The one spoken label of the card.
    QString label;
    /// The application's icon; empty for the bell.
    QString icon;
    QString header;
    QString body;
    QString nowText;
    /// The body is a voice message, told by `voiceText`.
    bool voice = false;
    QString voiceText;

    bool operator==(const CardFace&) const = default;
};

}  // namespace skerrow
