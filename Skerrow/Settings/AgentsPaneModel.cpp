/*
 * Turns the state of six agents' hook services into the rows, previews and texts of the settings
 * page, and turns the page's presses into calls on those services. The constructor ties the
 * services' signals to one `connectionsChanged`, asks for a background refresh and watches for
 * missing setup folders; each signal makes the page read its rows again from the services. No row
 * is cached: only the list of folders present is kept, to tell what changed. An agent goes out to
 * the page as its raw value and comes back through `fromRawValue`, so an unknown name stops there.
 * Claude Code has a service of another type, so the methods treat it apart before they ask
 * `service` for a pointer.
 */
#include "Skerrow/Settings/AgentsPaneModel.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/CodexHookService.h"
#include "Skerrow/Agents/CopilotHookService.h"
#include "Skerrow/Agents/CursorHookService.h"
#include "Skerrow/Agents/GeminiHookService.h"
#include "Skerrow/Agents/OpenCodePluginService.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Settings/PhonePushSectionModel.h"
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/CodexConfig.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace skerrow {
namespace {

// Codex is the one agent here that can answer `taken`, from `otherNotify`. The return after the
// switch is reached only by a value outside the enum, and then offers a plain connection; the
// three functions below end the same way.
ConnectionState fromCodex(CodexConfig::State state)
{
    switch (state) {
    case CodexConfig::State::connected: return ConnectionState::connected;
    case CodexConfig::State::notConnected: return ConnectionState::notConnected;
    case CodexConfig::State::otherNotify: return ConnectionState::taken;
    case CodexConfig::State::outdated: return ConnectionState::outdated;
    case CodexConfig::State::unsupported: return ConnectionState::manual;
    }
    return ConnectionState::notConnected;
}

// `disabledInGemini` keeps a state of its own, because hooks that are written but switched off in
// the agent are neither connected nor missing.
ConnectionState fromGemini(GeminiHookService::State state)
{
    using State = GeminiHookService::State;
    switch (state) {
    case State::notConnected: return ConnectionState::notConnected;
    case State::connected: return ConnectionState::connected;
    case State::outdated: return ConnectionState::outdated;
    case State::unsupported: return ConnectionState::manual;
    case State::disabledInGemini: return ConnectionState::disabledInAgent;
    }
    return ConnectionState::notConnected;
}

// The same mapping as Gemini's, without a disabled state.
ConnectionState fromCursor(CursorHookService::State state)
{
    using State = CursorHookService::State;
    switch (state) {
    case State::notConnected: return ConnectionState::notConnected;
    case State::connected: return ConnectionState::connected;
    case State::outdated: return ConnectionState::outdated;
    case State::unsupported: return ConnectionState::manual;
    }
    return ConnectionState::notConnected;
}

// Serves both Copilot and OpenCode, whose services share this state type. `notOurs` becomes
// `manual`, not the `taken` that Codex's `otherNotify` gives.
ConnectionState fromOwnFile(OwnHookFileService::State state)
{
    using State = OwnHookFileService::State;
    switch (state) {
    case State::notConnected: return ConnectionState::notConnected;
    case State::connected: return ConnectionState::connected;
    case State::outdated: return ConnectionState::outdated;
    case State::notOurs: return ConnectionState::manual;
    }
    return ConnectionState::notConnected;
}

/// The path with the home folder written "~", as the user types it.
std::string shownPath(const std::string& path, const std::string& home)
{
    // The slash added to the home keeps a sibling folder out: with home "/home/u", "/home/u/.x"
    // becomes "~/.x" while "/home/u2/.x" stays whole. An empty home is ruled out first, or "/"
    // would match every absolute path and "/etc" would read "~/etc". The home folder itself, with
    // no slash after it, is returned as it is.
    if (!home.empty() && path.rfind(home + "/", 0) == 0) return "~" + path.substr(home.size());
    return path;
}

}  // namespace

// The pointers are taken from `m_context`, not from the parameter, which has been moved from by
// then. This relies on `m_context` being declared before them in the class, since members are
// initialized in the order of declaration. The phone section is a child of this object, and Qt
// deletes it with its parent.
AgentsPaneModel::AgentsPaneModel(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_codex(&m_context.agents.codex),
      m_gemini(&m_context.agents.gemini),
      m_copilot(&m_context.agents.copilot),
      m_cursor(&m_context.agents.cursor),
      m_openCode(&m_context.agents.openCode),
      m_phonePush(new PhonePushSectionModel(m_context.phonePush, this))
{
    // One signal serves the rows, the last error and both status line properties, so a change in
    // any service makes the page read all of them again.
    const auto changed = [this] { emit connectionsChanged(); };
    connect(m_codex, &CodexHookService::stateChanged, this, changed);
    connect(m_gemini, &GeminiHookService::stateChanged, this, changed);
    connect(m_copilot, &OwnHookFileService::stateChanged, this, changed);
    connect(m_cursor, &CursorHookService::stateChanged, this, changed);
    connect(m_openCode, &OwnHookFileService::stateChanged, this, changed);
    // The casts give the list a single element type. The error and helper signals come from the
    // common base class, while each `stateChanged` above is connected through the class that
    // declares it.
    for (AgentHookService* service :
         {static_cast<AgentHookService*>(m_codex), static_cast<AgentHookService*>(m_gemini),
          static_cast<AgentHookService*>(m_copilot), static_cast<AgentHookService*>(m_cursor),
          static_cast<AgentHookService*>(m_openCode)}) {
        connect(service, &AgentHookService::lastErrorChanged, this, changed);
        connect(service, &AgentHookService::namedHelperChanged, this, changed);
    }
    // Claude Code's service is not in the loop above, so its signals are connected one by one. The
    // sessions service joins them because `lastError` is read from it.
    ClaudeHookService& claude = m_context.claudeHooks;
    connect(&claude, &ClaudeHookService::hooksInstalledChanged, this, changed);
    connect(&claude, &ClaudeHookService::hooksUpToDateChanged, this, changed);
    connect(&claude, &ClaudeHookService::hooksErrorChanged, this, changed);
    connect(&claude, &ClaudeHookService::namedHelperChanged, this, changed);
    connect(&m_context.sessions, &SessionsService::lastErrorChanged, this, changed);
    connect(&claude, &ClaudeHookService::statusLineChanged, this, changed);

    // The page reads what is there now, off this thread; nothing is written until the user asks.
    m_codex->refreshInBackground();
    m_gemini->refreshInBackground();
    m_copilot->refreshInBackground();
    m_cursor->refreshInBackground();
    m_openCode->refreshInBackground();
    claude.refreshInstalledInBackground();
    watchSetupFolders();
}

// Defined here and not in the header, where `FolderWatch` is only declared: destroying the
// `unique_ptr`s of the watches needs the complete type.
AgentsPaneModel::~AgentsPaneModel() = default;

std::vector<bool> AgentsPaneModel::presentSetupFolders() const
{
    // One place per entry of `allAgents`, so that an index means the same agent in two results.
    // Claude Code has no pointer from `service`, and its place is therefore false.
    std::vector<bool> present;
    for (ConnectableAgent agent : AgentConnectionRows::allAgents) {
        const AgentHookService* hooks = service(agent);
        present.push_back(hooks && hooks->hasSetupFolder());
    }
    return present;
}

void AgentsPaneModel::watchSetupFolders()
{
    // The first snapshot, against which `setupFoldersChanged` measures later changes.
    m_presentFolders = presentSetupFolders();
    std::vector<std::string> parents;
    for (ConnectableAgent agent : AgentConnectionRows::allAgents) {
        const AgentHookService* hooks = service(agent);
        if (!hooks || hooks->hasSetupFolder()) continue;
        // A folder that does not exist cannot be watched itself, so its parent is. Parents are
        // kept once: with "/home/u/.a" and "/home/u/.b" both missing, only "/home/u" is watched.
        const std::string parent = fs::path(hooks->setupFolder()).parent_path().string();
        if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
    }
    for (const std::string& parent : parents) {
        auto watch = std::make_unique<InotifyFolderWatch>(InotifyFolderWatch::Changes::entries);
        // A parent that is not there either is not followed: the row still says what is missing.
        if (watch->watch(parent)) continue;
        // Reached only when the watch has started; a watch that failed is destroyed by the
        // `continue` above. The list then keeps this one alive, and moving the pointer into it
        // leaves the connection as it is.
        connect(watch.get(), &FolderWatch::changed, this, &AgentsPaneModel::setupFoldersChanged);
        m_folderWatches.push_back(std::move(watch));
    }
}

void AgentsPaneModel::setupFoldersChanged()
{
    // A watched parent may hold much else, such as a whole home folder, and its changes are mostly
    // about other entries. Comparing the two snapshots drops those before any service is asked to
    // read.
    const std::vector<bool> present = presentSetupFolders();
    if (present == m_presentFolders) return;
    for (std::size_t i = 0; i < present.size(); ++i) {
        // Only folders that have just appeared cause a refresh: from {false, true, false} to
        // {false, true, true}, the third agent alone is read. The pointer is not null here,
        // because Claude Code's place is false in every snapshot. A folder that has gone needs no
        // refresh, as `row` asks for the folder again.
        if (present[i] && !m_presentFolders[i]) service(AgentConnectionRows::allAgents[i])->refreshInBackground();
    }
    m_presentFolders = present;
    emit connectionsChanged();
}

QObject* AgentsPaneModel::paired() const { return &m_context.sessions.paired(); }

// Null for Claude Code, so a caller must branch on that agent or test the pointer before using it.
AgentHookService* AgentsPaneModel::service(ConnectableAgent agent) const
{
    switch (agent) {
    case ConnectableAgent::claudeCode: return nullptr;
    case ConnectableAgent::codex: return m_codex;
    case ConnectableAgent::gemini: return m_gemini;
    case ConnectableAgent::copilot: return m_copilot;
    case ConnectableAgent::cursor: return m_cursor;
    case ConnectableAgent::openCode: return m_openCode;
    }
    return nullptr;
}

ConnectionState AgentsPaneModel::state(ConnectableAgent agent) const
{
    switch (agent) {
    case ConnectableAgent::claudeCode: {
        const ClaudeHookService& claude = m_context.claudeHooks;
        // Asked in this order because older hooks count as outdated only when there are hooks at
        // all.
        if (!claude.hooksInstalled()) return ConnectionState::notConnected;
        return claude.hooksUpToDate() ? ConnectionState::connected : ConnectionState::outdated;
    }
    case ConnectableAgent::codex: return fromCodex(m_codex->state());
    case ConnectableAgent::gemini: return fromGemini(m_gemini->state());
    case ConnectableAgent::copilot: return fromOwnFile(m_copilot->state());
    case ConnectableAgent::cursor: return fromCursor(m_cursor->state());
    case ConnectableAgent::openCode: return fromOwnFile(m_openCode->state());
    }
    return ConnectionState::notConnected;
}

// Compares the helper that the agent's hooks name with the one they should run. Claude Code's
// service knows its own helper path; the others are held against the path in the shared hook
// context.
std::optional<OtherHelper> AgentsPaneModel::elsewhere(ConnectableAgent agent) const
{
    if (agent == ConnectableAgent::claudeCode) {
        const ClaudeHookService& claude = m_context.claudeHooks;
        return HookTarget::elsewhere(claude.namedHelper(), claude.helperPath());
    }
    return HookTarget::elsewhere(service(agent)->namedHelper(), m_context.hooks.helperPath);
}

bool AgentsPaneModel::repointing(ConnectableAgent agent) const
{
    // Both parts are needed. Outdated hooks that name this program's helper only want an update,
    // and hooks that are not outdated are left alone even if they name another helper.
    return state(agent) == ConnectionState::outdated && elsewhere(agent);
}

AgentConnectionRow AgentsPaneModel::row(ConnectableAgent agent) const
{
    // Claude Code returns early: the notes on a missing folder, comments and trusted folders below
    // apply to the other agents, whose service pointer is not null.
    if (agent == ConnectableAgent::claudeCode) {
        const ClaudeHookService& claude = m_context.claudeHooks;
        return AgentConnectionRows::row(agent, state(agent), claude.hooksError().toStdString(), claude.canInstall(),
                                        elsewhere(agent));
    }
    const AgentHookService* hooks = service(agent);
    // The base row comes first, since each note below amends it in place. More than one note can
    // apply to the same row.
    AgentConnectionRow r = AgentConnectionRows::row(agent, state(agent), hooks->lastError().toStdString(),
                                                    hooks->canInstall(), elsewhere(agent));
    if (!hooks->hasSetupFolder())
        AgentConnectionRows::noteAgentFolderMissing(r, shownPath(hooks->setupFolder(), m_context.hooks.folders.home));
    // A file with comments is never written: the row says so before anything is pressed.
    if (agent == ConnectableAgent::gemini && m_gemini->hasComments()) {
        AgentConnectionRows::noteComments(r, state(agent), elsewhere(agent));
    }
    // Connected is not enough for Gemini: it reads its hooks only in the folders the user trusted.
    if (agent == ConnectableAgent::gemini && state(agent) == ConnectionState::connected &&
        hooks->lastError().isEmpty() && m_gemini->runsOnlyInTrustedFolders()) {
        AgentConnectionRows::noteTrustedFoldersOnly(r);
    }
    return r;
}

QVariantList AgentsPaneModel::connections() const
{
    QVariantList rows;
    for (ConnectableAgent agent : AgentConnectionRows::allAgents) {
        const AgentConnectionRow r = row(agent);
        QStringList controls;
        for (ConnectionControl control : r.controls) controls << qtext(AgentConnectionRows::rawValue(control));
        // These keys are what the page reads by name. "agent" holds the raw value that
        // `previewSheet`, `connectAgent` and `disconnectAgent` take back.
        rows.append(QVariantMap{
            {QStringLiteral("agent"), qtext(AgentConnectionRows::rawValue(agent))},
            {QStringLiteral("name"), QString::fromStdString(r.name)},
            {QStringLiteral("help"), QString::fromStdString(r.help)},
            {QStringLiteral("controls"), controls},
            {QStringLiteral("installEnabled"), r.installEnabled},
        });
    }
    return rows;
}

// The error of the sessions service alone; an agent's own error is passed into its row instead.
QString AgentsPaneModel::lastError() const { return m_context.sessions.lastError(); }

QString AgentsPaneModel::statusLine() const
{
    // The page compares these words as text, so they must stay as they are and are not translated.
    switch (m_context.claudeHooks.statusLine()) {
    case ClaudeHookSettings::StatusLineState::none: return QStringLiteral("none");
    case ClaudeHookSettings::StatusLineState::ours: return QStringLiteral("ours");
    case ClaudeHookSettings::StatusLineState::someoneElses: return QStringLiteral("someoneElses");
    }
    return QStringLiteral("none");
}

bool AgentsPaneModel::canInstallStatusLine() const { return m_context.claudeHooks.canInstall(); }

std::optional<std::string> AgentsPaneModel::rewrittenFile(ConnectableAgent agent) const
{
    switch (agent) {
    // Claude Code's service must be told which of two writes is meant, because `connectAgent`
    // repoints in one case and installs in the other.
    case ConnectableAgent::claudeCode: return m_context.claudeHooks.rewrittenFile(repointing(agent));
    case ConnectableAgent::gemini: return m_gemini->rewrittenFile();
    case ConnectableAgent::cursor: return m_cursor->rewrittenFile();
    case ConnectableAgent::codex:
    case ConnectableAgent::copilot:
    // For these three there is no whole file to show, and `previewSheet` falls back to
    // `entriesPreview`.
    case ConnectableAgent::openCode: break;
    }
    return std::nullopt;
}

QString AgentsPaneModel::entriesPreview(ConnectableAgent agent) const
{
    // Codex, Cursor and OpenCode build their text from this helper path; the other three ask their
    // service for it.
    const std::string& helper = m_context.hooks.helperPath;
    switch (agent) {
    case ConnectableAgent::claudeCode: return m_context.claudeHooks.hooksPreview();
    case ConnectableAgent::codex: return QString::fromStdString(CodexConfig::preview(helper));
    case ConnectableAgent::gemini: return m_gemini->installPreview();
    case ConnectableAgent::copilot: return m_copilot->preview();
    case ConnectableAgent::cursor: return QString::fromStdString(CursorHooks::preview(helper));
    case ConnectableAgent::openCode: return QString::fromStdString(OpenCodePlugin::source(helper));
    }
    return {};
}

QVariant AgentsPaneModel::previewSheet(const QString& agent) const
{
    const auto known = AgentConnectionRows::fromRawValue(agent.toStdString());
    // An unknown agent gives an invalid QVariant, which QML sees as undefined.
    if (!known) return {};
    // Read as the sheet opens: it shows what connecting would write now.
    const std::optional<std::string> whole = rewrittenFile(*known);
    // The file is read once and serves both the note and the text below, so the sheet cannot
    // announce a whole file and show only entries.
    const ConnectionPreview preview = AgentConnectionRows::preview(*known, repointing(*known), whole.has_value());
    return QVariantMap{
        {QStringLiteral("title"), qtext(preview.title)},
        {QStringLiteral("note"), qtext(preview.note)},
        {QStringLiteral("button"), qtext(preview.button)},
        {QStringLiteral("text"), whole ? QString::fromStdString(*whole) : entriesPreview(*known)},
    };
}

void AgentsPaneModel::connectAgent(const QString& agent)
{
    const auto known = AgentConnectionRows::fromRawValue(agent.toStdString());
    if (!known) return;
    // The choice between repointing and installing is made from the state at the press, by the
    // same `repointing` test that the preview used. Claude Code is excluded first, since `service`
    // would give null for it.
    if (*known != ConnectableAgent::claudeCode) service(*known)->install();
    else if (repointing(*known)) m_context.claudeHooks.repointHooks();
    else m_context.claudeHooks.installHooks();
    // Sent whatever the service itself signals, so the rows are read again even when the attempt
    // left the state unchanged.
    emit connectionsChanged();
}

// Nothing is signalled here: the page follows through the Claude Code signals connected in the
// constructor.
void AgentsPaneModel::update() { m_context.claudeHooks.installHooks(); }

bool AgentsPaneModel::disconnectAgent(const QString& agent)
{
    const auto known = AgentConnectionRows::fromRawValue(agent.toStdString());
    if (!known) return false;
    // The other agents are disconnected at once and have no backup to offer, so the answer is
    // false, as it is for an unknown name.
    if (*known != ConnectableAgent::claudeCode) {
        service(*known)->uninstall();
        emit connectionsChanged();
        return false;
    }
    // With a backup at hand nothing is changed yet: true tells the page to ask, and its answer
    // arrives as `removeClaudeHooks` or `restoreClaudeBackup`.
    if (m_context.claudeHooks.restorableBackup()) return true;
    m_context.claudeHooks.uninstallHooks();
    return false;
}

void AgentsPaneModel::removeClaudeHooks() { m_context.claudeHooks.uninstallHooks(); }

void AgentsPaneModel::restoreClaudeBackup()
{
    // Looked up again because time has passed since the question was asked, and the backup may be
    // gone or another one may be current.
    if (const auto backup = m_context.claudeHooks.restorableBackup()) m_context.claudeHooks.restoreBackup(*backup);
    else m_context.claudeHooks.uninstallHooks();
}

void AgentsPaneModel::installStatusLine() { m_context.claudeHooks.installStatusLine(); }

void AgentsPaneModel::uninstallStatusLine() { m_context.claudeHooks.uninstallStatusLine(); }

// Only stores the preference; this class does not start or stop any usage reading itself.
void AgentsPaneModel::setPlanUsage(bool on) { m_context.defaults.set(PlanUsageSettings::enabledKey, on); }

QVariantList AgentsPaneModel::minimumTurnChoices() const
{
    QVariantList choices;
    // Seconds and titles are two lists for the page, matched by index. Both walk the same options
    // in the same order, which has to stay so when either is changed.
    for (double seconds : AgentAlertSettings::minimumTurnOptions) choices << seconds;
    return choices;
}

QStringList AgentsPaneModel::minimumTurnTitles() const
{
    QStringList titles;
    for (double seconds : AgentAlertSettings::minimumTurnOptions) {
        titles << QString::fromStdString(AgentAlertSettings::minimumTurnTitle(seconds));
    }
    return titles;
}

QVariantList AgentsPaneModel::refreshChoices() const
{
    QVariantList choices;
    // Paired by index with `refreshTitles` in the same way, both over `allCases`.
    for (UsageRefreshInterval interval : UsageRefreshIntervals::allCases)
        choices << UsageRefreshIntervals::seconds(interval);
    return choices;
}

QStringList AgentsPaneModel::refreshTitles() const
{
    QStringList titles;
    for (UsageRefreshInterval interval : UsageRefreshIntervals::allCases) {
        titles << QString::fromStdString(UsageRefreshIntervals::title(interval));
    }
    return titles;
}

QString AgentsPaneModel::planUsageHelp() const
{
    return QString::fromStdString(
        L("Lê o login do Claude Code em ~/.claude/.credentials.json e consulta só a Anthropic. Não guarda "
          "nem renova o login."));
}

QString AgentsPaneModel::codexRemoteHelp() const
{
    return QString::fromStdString(PlanUsageSettings::codexRemoteHelp());
}

QString AgentsPaneModel::bridgeScript() const { return QString::fromStdString(VPSBridge::linuxScript()); }

QString AgentsPaneModel::bridgeHooks() const { return QString::fromStdString(VPSBridge::hooksJSON()); }

QString AgentsPaneModel::tunnelCommand(const QString& host, const QString& home) const
{
    // The socket path is the running bridge's own, so the command leads to the socket this program
    // uses. When no command can be made from the host and home given, the answer is an empty
    // string and not an error.
    const auto command = VPSBridge::tunnelCommand(host.toStdString(), home.toStdString(),
                                                  m_context.sessions.bridge().socketPath());
    return command ? QString::fromStdString(*command) : QString();
}

void AgentsPaneModel::copyText(const QString& text) const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Both calls use Qt's default mode, the ordinary clipboard, so the X11 mouse selection is not
    // touched.
    clipboard->clear();
    clipboard->setText(text);
}

QString AgentsPaneModel::codexRemoteConfirmation() const
{
    return QString::fromStdString(PlanUsageSettings::codexRemoteConfirmation());
}

}  // namespace skerrow
