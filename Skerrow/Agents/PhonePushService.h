#pragma once

#include "Skerrow/Platform/SecretStore.h"
#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/PhonePush.h"
#include "SkerrowKit/Agents/PhonePushGate.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace skerrow {

/// Tells the user's phone when a permission request has waited a while, so that the user comes back to answer
/// it: through the service the user set up, at most one notice at a time, spaced and rare as the gate says. Keeps
/// the credentials in the secret store only, offers a test notice, and publishes the outcome as a short text.
/// Lives on the main thread and writes no log messages.
class PhonePushService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastResult READ lastResult NOTIFY lastResultChanged)
    Q_PROPERTY(bool credentialsLoaded READ credentialsLoaded NOTIFY credentialsLoadedChanged)

public:
    static constexpr std::string_view service = "com.vardel.brimlet.phonepush";
    static constexpr std::string_view account = "credentials";
    /// Least seconds between two test notices.
    static constexpr TimeInterval testSpacing = 10;

    /// Web sessions of phone notices: a request waits 10 s for progress, a whole notice 15 s.
    static WebSession::Configuration webConfiguration();

    /// Reads the gate from the preferences now and the credentials from `secrets` on a thread of its own.
    /// `secrets` and `web` outlive the service; `clock` gives the current time.
    PhonePushService(Preferences& defaults, SecretStore& secrets, WebSession& web, std::function<Date()> clock,
                     QObject* parent = nullptr);
    ~PhonePushService() override;

    /// The secret store's name of the credentials in this build.
    static SecretName secretName();

    /// None when nothing usable is stored, or before they were read.
    const std::optional<PhonePush::Credentials>& credentials() const { return m_credentials; }
    /// The read of the stored credentials at creation has ended (a save before its end wins over it).
    bool credentialsLoaded() const { return m_loaded; }
    /// The outcome of the last notice, or why a test was not sent; empty when there was none yet.
    QString lastResult() const { return QString::fromStdString(m_lastResult.value_or("")); }
    /// An automatic notice is on its way.
    bool sending() const { return m_sending; }
    const PhonePush::Gate& gate() const { return m_gate; }

    /// What became of a save.
    enum class Saved {
        saved,
        /// Credentials that give no request: refused, nothing stored.
        invalid,
        /// No secret service runs, or the keyring is locked: nothing stored or forgotten.
        storeUnavailable,
        /// The secret service refused the change: nothing stored or forgotten.
        storeFailed,
    };

    /// Stores the credentials, or forgets them with none; on `saved` `credentials` is the new value, on anything
    /// else it is as it was.
    Saved save(const std::optional<PhonePush::Credentials>& credentials);
    /// The periodic entry point with the requests still waiting: sends one notice when one is due.
    void tick(const std::vector<PendingPermission>& pending);
    /// Sends a test notice now, or tells in `lastResult` why not. Ignores the switch, the delay and the gate.
    Q_INVOKABLE void test();

signals:
    void credentialsChanged();
    void credentialsLoadedChanged(bool loaded);
    void lastResultChanged(const QString& lastResult);

private:
    void loaded(std::optional<PhonePush::Credentials> credentials, int generation);
    void setCredentials(std::optional<PhonePush::Credentials> credentials);
    void setLastResult(std::string text);
    /// Sends the request and tells `done` whether it succeeded, after `lastResult` took its outcome.
    void send(const HttpRequest& request, std::function<void(bool)> done);
    void storeGate();

    Preferences& m_preferences;
    SecretStore& m_secrets;
    WebSession& m_web;
    const std::function<Date()> m_clock;

    std::optional<PhonePush::Credentials> m_credentials;
    bool m_loaded = false;
    /// Rises with every save, so that a read that ends after one is dropped.
    int m_generation = 0;
    std::optional<std::string> m_lastResult;
    PhonePush::Gate m_gate;
    bool m_sending = false;
    std::optional<Date> m_lastTest;
    std::thread m_loader;
};

}  // namespace skerrow
