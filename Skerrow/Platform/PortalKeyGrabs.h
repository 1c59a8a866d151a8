#pragma once

#include "Skerrow/Platform/KeyGrabs.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <map>

class QDBusMessage;

namespace skerrow {

/// Key combinations taken through the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts),
/// which hear every key whichever window has the keyboard, where the portal's backend has them. The portal asks
/// the user, so every grab is answered later: the wanted set is bound in one session, and a change of it binds the
/// new set in a new session (the portal gives no single shortcut back).
class PortalKeyGrabs : public QObject, public KeyGrabs {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";

    explicit PortalKeyGrabs(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalKeyGrabs() override;

    /// Whether a running portal offers global shortcuts; a portal that does not run is not started for it.
    static bool present(const QDBusConnection& bus);

    Grab grab(const KeyCombo& combo) override;
    void release(const KeyCombo& combo) override;

private slots:
    void responded(uint response, const QVariantMap& results);
    void activated(const QDBusMessage& signal);

private:
    enum class Step { none, creating, binding, bound };

    /// Binds the wanted set again, once the turn's grabs and releases are all in.
    void rebindSoon();
    void rebind();
    void closeSession();
    /// Calls a portal method that answers through a request object, listening to that object first; a refused
    /// call settles every wanted combination as unavailable.
    void ask(const QString& method, const QVariantList& arguments, const QString& token);
    void bind();
    void settleAll(Grab grab);

    QDBusConnection m_bus;
    std::map<QString, KeyCombo> m_wanted;
    /// What the bound session holds, by id.
    std::map<QString, KeyCombo> m_bound;
    QString m_session;
    QString m_request;
    Step m_step = Step::none;
    bool m_rebindQueued = false;
    unsigned m_tokens = 0;
};

}  // namespace skerrow
