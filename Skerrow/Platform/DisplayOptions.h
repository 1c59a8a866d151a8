#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace skerrow {

/// The desktop's accessibility display options. Every option is off until someone says otherwise; tests set
/// them directly.
class DisplayOptions : public QObject {
    Q_OBJECT
public:
    explicit DisplayOptions(QObject* parent = nullptr);

    bool increaseContrast() const { return m_increaseContrast; }
    bool reduceMotion() const { return m_reduceMotion; }
    bool reduceTransparency() const { return m_reduceTransparency; }

    void setIncreaseContrast(bool on);
    void setReduceMotion(bool on);
    void setReduceTransparency(bool on);

signals:
    /// After any option changed.
    void changed();

private:
    bool m_increaseContrast = false;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
};

/// The options from the desktop settings: the settings portal on the session bus when it runs (and its
/// change signal); what it does not answer, one read of the GNOME settings through `gsettings`. No desktop setting stands for
/// reduced transparency, so it stays off.
class DesktopDisplayOptions : public DisplayOptions {
    Q_OBJECT
public:
    explicit DesktopDisplayOptions(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    /// Applies one desktop setting by its namespace and key; settings of no interest are ignored.
    void apply(const QString& group, const QString& key, const QVariant& value);

public slots:
    /// The portal's change signal (group, key, value); the bus delivers it only to a public slot.
    void portalSettingChanged(const QDBusMessage& message);

private:
    /// The settings the portal answered, as "group/key".
    QStringList readPortal();
    void readGSettings(const QStringList& skip);

    QDBusConnection m_bus;
    bool m_gnomeHighContrast = false;
    bool m_portalHighContrast = false;
};

}  // namespace skerrow
