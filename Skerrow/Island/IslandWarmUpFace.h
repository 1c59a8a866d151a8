#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Island/IslandFace.h"
#include "SkerrowKit/Support/Preferences.h"

#include <memory>

namespace skerrow {

/// The face the warm-up draws: an island face of its own over the default preferences and the program's theme,
/// put through each of the warm-up's looks (closed with the handle, closed primed, open, open with its content
/// and the permission pill, the wings with a card, then closed while the open island rehearses).
class IslandWarmUpFace : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int look READ look WRITE setLook NOTIFY inputChanged)
    Q_PROPERTY(QSizeF shell READ shell WRITE setShell NOTIFY inputChanged)
    Q_PROPERTY(QSizeF open READ open WRITE setOpen NOTIFY inputChanged)
    /// Made once the engine is known, whose theme it draws with.
    Q_PROPERTY(skerrow::IslandFace* face READ face CONSTANT)
public:
    using QObject::QObject;
    ~IslandWarmUpFace() override;

    int look() const { return m_look; }
    void setLook(int look);
    QSizeF shell() const { return m_shell; }
    void setShell(const QSizeF& shell);
    QSizeF open() const { return m_open; }
    void setOpen(const QSizeF& open);
    IslandFace* face() const { return m_face.get(); }

    void classBegin() override;
    void componentComplete() override {}

signals:
    void inputChanged();

private:
    void update();

    int m_look = 0;
    QSizeF m_shell{200, 28};
    QSizeF m_open{780, 300};
    MemoryPreferences m_preferences;
    std::unique_ptr<IslandFace> m_face;
};

}  // namespace skerrow
