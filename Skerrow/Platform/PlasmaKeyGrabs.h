#pragma once

#include "Skerrow/Platform/KeyGrabs.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <map>

namespace skerrow {

/// Key combinations taken through Plasma's own global shortcut service (kglobalaccel) on the session bus, which
/// hears every key whichever window, X or Wayland, has the keyboard. Each combination is an action of our
/// component, set as given (not the one a former run stored) and taken out of the service when given back, so
/// the key is free for other programs again at once.
class PlasmaKeyGrabs : public QObject, public KeyGrabs {
    Q_OBJECT

public:
    static constexpr const char* service = "org.kde.kglobalaccel";
    static constexpr const char* component = "brimlet";

    explicit PlasmaKeyGrabs(QDBusConnection bus, QObject* parent = nullptr);
    ~PlasmaKeyGrabs() override;

    /// Whether the service runs on the bus now.
    static bool present(const QDBusConnection& bus);

    Grab grab(const KeyCombo& combo) override;
    void release(const KeyCombo& combo) override;

private slots:
    void pressed(const QString& componentName, const QString& actionName, qlonglong timestamp);

private:
    static QStringList actionID(const KeyCombo& combo);

    QDBusConnection m_bus;
    std::map<QString, KeyCombo> m_taken;
};

}  // namespace skerrow
