#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace skerrow {

/// The desktop's accessibility display options and its light or dark preference. Every option is off until
/// someone says otherwise; tests set them directly.
class DisplayOptions : public QObject {
    Q_OBJECT
public:
    explicit DisplayOptions(QObject* parent = nullptr);

    bool increaseContrast() const { return m_increaseContrast; }
    bool reduceMotion() const { return m_reduceMotion; }
    bool reduceTransparency() const { return m_reduceTransparency; }
    /// The desktop asks for light windows; without that preference the windows keep their own dark look.
    bool preferLight() const { return m_preferLight; }

    void setIncreaseContrast(bool on);
    void setReduceMotion(bool on);
    void setReduceTransparency(bool on);
    void setPreferLight(bool on);

signals:
    /// After any option changed.
    void changed();

private:
    bool m_increaseContrast = false;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    bool m_preferLight = false;
};

/// The options and the colour scheme from the desktop settings, read at start without waiting on anything outside the process: the
/// GNOME settings through GIO (in-process, with their change signals), then the settings portal on the session
/// bus when it runs, asked asynchronously; a key the portal answers follows the portal from then on. No desktop
/// setting stands for reduced transparency, so it stays off.
class DesktopDisplayOptions : public DisplayOptions {
    Q_OBJECT
public:
    explicit DesktopDisplayOptions(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~DesktopDisplayOptions() override;

    /// Applies one desktop setting by its namespace and key; settings of no interest are ignored.
    void apply(const QString& group, const QString& key, const QVariant& value);

public slots:
    /// The portal's change signal (group, key, value); the bus delivers it only to a public slot.
    void portalSettingChanged(const QDBusMessage& message);

private:
    struct GnomeSettings;

    void askPortal();
    void readPortal(const QString& owner);
    /// A GNOME setting read or changed; ignored once the portal speaks for the key.
    void gnomeSettingChanged(const QString& group, const QString& key, const QVariant& value);

    QDBusConnection m_bus;
    std::unique_ptr<GnomeSettings> m_gnome;
    /// The settings the portal answered, as "group/key".
    QSet<QString> m_portalKeys;
    bool m_gnomeHighContrast = false;
    bool m_portalHighContrast = false;
    bool m_gnomeLight = false;
    /// Nothing until the portal tells its colour scheme.
    std::optional<bool> m_portalLight;
};

}  // namespace skerrow
