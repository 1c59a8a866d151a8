#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One activity as a wing of the closed island (or the card under it) draws it. A default one is absent and
/// draws nothing; the fields past `room` hold only for the forms they name.
struct WingItem {
    Q_GADGET
    QML_VALUE_TYPE(wingItem)
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString form MEMBER form CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool hasDetail MEMBER hasDetail CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(int tone MEMBER tone CONSTANT)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool hasLabel MEMBER hasLabel CONSTANT)
    Q_PROPERTY(qreal room MEMBER room CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(qreal level MEMBER level CONSTANT)
    Q_PROPERTY(bool mic MEMBER mic CONSTANT)
    Q_PROPERTY(bool camera MEMBER camera CONSTANT)
    Q_PROPERTY(bool hasCard MEMBER hasCard CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString thumbnail MEMBER thumbnail CONSTANT)
    Q_PROPERTY(QString mood MEMBER mood CONSTANT)
    Q_PROPERTY(int moodTone MEMBER moodTone CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(bool showBadge MEMBER showBadge CONSTANT)
    Q_PROPERTY(bool showCount MEMBER showCount CONSTANT)
    Q_PROPERTY(QString header MEMBER header CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(bool vice MEMBER vice CONSTANT)
public:
    bool present = false;
    QString id;
    /// "attention", "generic", "volume", "code", … or "nothing".
    QString form = QStringLiteral("nothing");
    QString title;
    QString detail;
    bool hasDetail = false;
    QString symbol;
    /// An `ActivityTone`'s raw value.
    int tone = 0;
    QString tooltip;
    QString label;
    bool hasLabel = false;
    /// The width the wing may take.
    qreal room = 50;
    /// The waiting approvals, for "attention".
    int count = 0;
    /// 0...1, for "volume".
    qreal level = 0;
    bool mic = false;
    bool camera = false;
    bool hasCard = false;
    /// The application's icon, for "notification" and "appBadge"; empty for the stand-in.
    QString icon;
    QString thumbnail;
    /// An `AgentMood`'s raw value, for "agents".
    QString mood = QStringLiteral("idle");
    int moodTone = 0;
    QString badge;
    bool showBadge = false;
    bool showCount = false;
    /// The notification card's header and body; the title and nothing without a card.
    QString header;
    QString body;
    bool vice = false;

    bool operator==(const WingItem&) const = default;
};

}  // namespace skerrow
