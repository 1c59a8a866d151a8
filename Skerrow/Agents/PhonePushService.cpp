/*
 * Sends a notice to the user's phone when permission requests have waited long enough. A thread
 * started by the constructor reads the credentials and hands them to the main thread; without
 * credentials nothing is sent. Each tick passes the waiting requests to a gate, which picks the
 * due ones, and the gate is stored in the preferences after the result so that the next start
 * resumes from it. Test sends take the same path to the network but leave the gate alone.
 */
#include "Skerrow/Agents/PhonePushService.h"

#include "Skerrow/Platform/KeychainScope.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QPointer>

#include <set>

namespace skerrow {
namespace {

std::optional<PhonePush::Credentials> readCredentials(SecretStore& secrets, const SecretName& name)
{
    const auto lookup = secrets.read(name);
    if (lookup.status != SecretStore::Status::ok) return std::nullopt;
    try {
        return PhonePush::Credentials::decode(lookup.secret);
    } catch (const PhonePush::Credentials::DecodingError&) {
        return std::nullopt;
    }
}

PhonePush::Gate storedGate(const Preferences& defaults)
{
    const auto bytes = defaults.data(PhonePush::gateKey);
    if (!bytes) return {};
    const auto stored = PhonePush::Gate::Stored::decode(std::string(bytes->begin(), bytes->end()));
    // Data that does not decode is treated like data never stored: a new gate.
    return stored ? PhonePush::Gate(*stored) : PhonePush::Gate();
}

}  // namespace

WebSession::Configuration PhonePushService::webConfiguration()
{
    return {.requestTimeout = PhonePush::requestTimeout, .resourceTimeout = 15, .testEndpoint = std::nullopt};
}

SecretName PhonePushService::secretName() { return {KeychainScope::service(service), std::string(account)}; }

PhonePushService::PhonePushService(Preferences& defaults, SecretStore& secrets, WebSession& web,
                                   std::function<Date()> clock, QObject* parent)
    : QObject(parent),
      m_preferences(defaults),
      m_secrets(secrets),
      m_web(web),
      m_clock(std::move(clock)),
      m_gate(storedGate(defaults))
{
    // The secret service may have to be started first: never on the main thread.
    QPointer<PhonePushService> self(this);
    // The thread does not touch the service: the generation is copied up front, and self is looked
    // at only in the queued call, back on the main thread.
    m_loader = std::thread([self, &secrets, generation = m_generation] {
        auto credentials = readCredentials(secrets, secretName());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, credentials = std::move(credentials)]() mutable {
                if (self) self->loaded(std::move(credentials), generation);
            },
            Qt::QueuedConnection);
    });
}

// Waits for a read still in progress, since destroying a joinable std::thread ends the program. A
// result still queued then finds self null and is dropped.
PhonePushService::~PhonePushService() { m_loader.join(); }

void PhonePushService::loaded(std::optional<PhonePush::Credentials> credentials, int generation)
{
    // A save that succeeded meanwhile has raised m_generation, so the older read is dropped and
    // the saved credentials stay. Loading still counts as finished.
    if (generation == m_generation) setCredentials(std::move(credentials));
    m_loaded = true;
    emit credentialsLoadedChanged(true);
}

void PhonePushService::setCredentials(std::optional<PhonePush::Credentials> credentials)
{
    if (credentials == m_credentials) return;
    m_credentials = std::move(credentials);
    emit credentialsChanged();
}

void PhonePushService::setLastResult(std::string text)
{
    m_lastResult = std::move(text);
    emit lastResultChanged(lastResult());
}

PhonePushService::Saved PhonePushService::save(const std::optional<PhonePush::Credentials>& credentials)
{
    SecretStore::Status status;
    if (!credentials) {
        status = m_secrets.remove(secretName());
        // Removing what is not there has the wanted result, so it counts as saved.
        if (status == SecretStore::Status::notFound) status = SecretStore::Status::ok;
    } else {
        // Checked before writing, so credentials that no request can be built from never replace
        // the stored ones.
        if (!PhonePush::request(*credentials)) return Saved::invalid;
        status = m_secrets.write(secretName(), credentials->encoded());
    }
    switch (status) {
    case SecretStore::Status::ok: break;
    case SecretStore::Status::unavailable: return Saved::storeUnavailable;
    case SecretStore::Status::notFound:
    case SecretStore::Status::failed: return Saved::storeFailed;
    }
    // Reached only once the store accepted the change; after a failed save the old credentials, or
    // a load still running, stay in force.
    ++m_generation;
    setCredentials(credentials);
    return Saved::saved;
}

void PhonePushService::tick(const std::vector<PendingPermission>& pending)
{
    std::set<std::string> waiting;
    for (const auto& request : pending) waiting.insert(request.id);
    // Comes before the early returns, so the gate hears which requests still wait even while push
    // is off or a send is running.
    m_gate.keep(waiting);

    if (m_preferences.boolean(PhonePush::enabledKey) != true) return;
    if (m_sending || !m_credentials) return;
    const TimeInterval delay = m_preferences.number(PhonePush::delayKey).value_or(PhonePush::defaultDelay);
    const Date now = m_clock();
    std::vector<PhonePush::Pending> candidates;
    for (const auto& request : pending) candidates.push_back({request.id, request.createdAt});
    const auto due = m_gate.due(candidates, delay, now);
    if (!due) return;
    const auto request = PhonePush::request(*m_credentials);
    if (!request) return;

    // One notice covers every due request: its text is the same however many wait.
    m_sending = true;
    send(*request, [this, ids = *due](bool success) {
        m_sending = false;
        // Failures are recorded too, with the time the result came rather than the time of the
        // tick.
        m_gate.record(ids, success, m_clock());
        storeGate();
    });
}

void PhonePushService::test()
{
    const auto request = m_credentials ? PhonePush::request(*m_credentials) : std::nullopt;
    if (!request) {
        setLastResult(L("Preencha os dados primeiro."));
        return;
    }
    const Date now = m_clock();
    if (m_lastTest && now - *m_lastTest < testSpacing) {
        setLastResult(L("Espere alguns segundos."));
        return;
    }
    // Set before the result is known, so a failed test also counts towards the spacing.
    m_lastTest = now;
    send(*request, [](bool) {});
}

void PhonePushService::send(const HttpRequest& request, std::function<void(bool)> done)
{
    m_web.send(request, this, [this, done = std::move(done)](const WebSession::Result& result) {
        const bool success = result.succeeded();
        // Ticks and tests both report here, so the last result may describe either. A status is
        // passed on only when there is no error to explain the failure.
        setLastResult(success ? L("Aviso enviado.")
                              : PhonePush::failureText(result.error, result.error ? std::nullopt : result.status));
        done(success);
    });
}

void PhonePushService::storeGate()
{
    const std::string bytes = m_gate.stored().encoded();
    m_preferences.set(PhonePush::gateKey,
                      Preferences::dataValue(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

}  // namespace skerrow
