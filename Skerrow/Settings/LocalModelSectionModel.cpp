/*
 * Shows and edits the settings of one model server. The getters hold no copies: they work out
 * their values at each call from the server's settings and its last probe, so one changed() signal
 * covers them all. A setter writes or removes a preference and then reloads the server, in that
 * order, so that the reload finds the new value. A probe answers later, through probed(), which
 * also fills in the test's report.
 */
#include "Skerrow/Settings/LocalModelSectionModel.h"

#include "Skerrow/Platform/LocalModelServer.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <utility>

namespace skerrow {
namespace {

/// The model the settings name, as the list holds it: Ollama's "name" may stand for its "name:latest".
std::string listedName(const LocalModelProbe& probe, const std::string& model)
{
    // The exact name wins, so a server that lists both "m" and "m:latest" keeps "m" selected when
    // "m" is what the settings name.
    if (std::find(probe.models.begin(), probe.models.end(), model) != probe.models.end()) return model;
    if (ModelServerDialect::lists(probe.dialect, probe.models, model)) return model + ":latest";
    return {};
}

const std::vector<std::string>& listed(const std::optional<LocalModelProbe>& probe)
{
    // The function returns a reference, so the empty list has to outlive the call; a temporary
    // here would dangle.
    static const std::vector<std::string> none;
    return probe && probe->outcome == LocalModelProbe::Outcome::listed ? probe->models : none;
}

}  // namespace

LocalModelSectionModel::LocalModelSectionModel(PreferencesStore& store, LocalModelServer& server, QObject* parent)
    : QObject(parent), m_store(store), m_server(server)
{
    connect(&m_store, &PreferencesStore::changed, this, &LocalModelSectionModel::changed);
    connect(&m_server, &LocalModelServer::probed, this, &LocalModelSectionModel::probed);
    // Asked only after both connections stand, so the answer cannot arrive before probed()
    // listens.
    m_server.probeNow();
}

QString LocalModelSectionModel::address() const { return qtext(m_server.settings().address); }

QString LocalModelSectionModel::defaultAddress() const { return qtext(m_server.use().defaultAddress); }

bool LocalModelSectionModel::remoteShown() const
{
    // An address that does not parse counts as neither local nor remote: the switch then shows
    // only if the consent is already on.
    const auto& settings = m_server.settings();
    const auto parsed = ModelServerAddress::parse(settings.address);
    return settings.remoteAllowed || (parsed && !parsed->isLocal);
}

bool LocalModelSectionModel::remote() const { return m_server.settings().remoteAllowed; }

QStringList LocalModelSectionModel::modelChoices() const
{
    QStringList choices{QString()};
    for (const auto& model : listed(m_server.lastProbe())) choices << qtext(model);
    const std::string& chosen = m_server.settings().model;
    // An index equal to the size means the chosen model is not listed. With two listed models the
    // list holds three entries and modelIndex() gives 3, which is just where this appended one
    // lands. modelTitles() must keep the same order and the same test.
    if (!chosen.empty() && modelIndex() == choices.size()) choices << qtext(chosen);
    return choices;
}

QStringList LocalModelSectionModel::modelTitles() const
{
    QStringList titles{qtext(L("Automático"))};
    for (const auto& model : listed(m_server.lastProbe())) titles << qtext(model);
    const std::string& chosen = m_server.settings().model;
    if (!chosen.empty() && modelIndex() == titles.size()) titles << qtext(L("%@ (não está no servidor)", chosen));
    return titles;
}

int LocalModelSectionModel::modelIndex() const
{
    const std::string& chosen = m_server.settings().model;
    if (chosen.empty()) return 0;
    const auto& models = listed(m_server.lastProbe());
    const std::string name = m_server.lastProbe() ? listedName(*m_server.lastProbe(), chosen) : std::string();
    // An unlisted model has an empty name here, so the search runs to the end. Of two listed
    // models the second gives 2, and an unlisted one gives 3; the added 1 skips the automatic
    // entry.
    const auto found = std::find(models.begin(), models.end(), name);
    // A model the server does not list comes after the listed ones.
    return 1 + static_cast<int>(found - models.begin());
}

void LocalModelSectionModel::setAddress(const QString& address)
{
    const std::string written = TextUnits::trimmed(address.toStdString());
    if (written.empty() || written == m_server.use().defaultAddress) {
        // The default is kept as an absent preference, not as a stored copy of its text.
        m_store.preferences().remove(m_server.use().addressKey);
    } else {
        m_store.preferences().set(m_server.use().addressKey, written);
    }
    m_server.reload();
}

void LocalModelSectionModel::setRemote(bool on)
{
    m_store.preferences().set(m_server.use().remoteKey, on);
    m_server.reload();
}

void LocalModelSectionModel::chooseModel(int index)
{
    // The index is resolved against a list built now, and one outside it changes nothing. Entry 0
    // is the empty text, which removes the preference and so means automatic.
    const QStringList choices = modelChoices();
    if (index < 0 || index >= choices.size()) return;
    if (choices[index].isEmpty()) m_store.preferences().remove(m_server.use().modelKey);
    else m_store.preferences().set(m_server.use().modelKey, choices[index].toStdString());
    m_server.reload();
}

void LocalModelSectionModel::test(const QString& address)
{
    setAddress(address);
    // Raised before the probe is asked, so its answer finds the flag up. The old report is cleared
    // first, and changed() shows both at once.
    m_testing = true;
    m_report.clear();
    emit changed();
    m_server.probeNow();
}

// The flag drops with the first answer after test(). Without a test the report stays empty, so the
// probe made by the constructor shows none.
void LocalModelSectionModel::probed()
{
    // A report once shown follows the settings after it: another model chosen, the server asked again.
    if (std::exchange(m_testing, false) || !m_report.isEmpty()) {
        m_report = qtext(LocalModelStatus::report(m_server.settings(), m_server.lastProbe()));
    }
    emit changed();
}

}  // namespace skerrow
