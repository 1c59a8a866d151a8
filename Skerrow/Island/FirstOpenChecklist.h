#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// What Home's first-open card draws and asks of its checklist. The checklist acts through the settings'
/// walkthrough, which sits above the island, so the island knows it only by this face.
class FirstOpenChecklist : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the checklist once the card is to show.")
    /// Each {item, title, caption, warning, symbol, on}, in checklist order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    /// A hotkey another program holds, and where to choose another; empty for none.
    Q_PROPERTY(QString keysNote READ keysNote NOTIFY changed)
    /// A few words of it, for the card's header, which has room for no more.
    Q_PROPERTY(QString keysBrief READ keysBrief NOTIFY changed)

public:
    using QObject::QObject;

    virtual QVariantList rows() const = 0;
    virtual QString keysNote() const = 0;
    virtual QString keysBrief() const = 0;

    /// The card came on screen: it forgets the switch it refused and brings the permission states up to date.
    Q_INVOKABLE virtual void appeared() = 0;
    /// A row's switch was set to `on`.
    Q_INVOKABLE virtual void flip(const QString& item, bool on) = 0;
    /// "Pronto" (true) or "Agora não".
    Q_INVOKABLE virtual void finish(bool completed) = 0;
    /// "Mais em Preferências".
    Q_INVOKABLE virtual void showModules() = 0;
    /// "Escolher outro atalho": the preferences where the hotkeys are chosen.
    Q_INVOKABLE virtual void pickKeys() = 0;

signals:
    void changed();
};

}  // namespace skerrow
