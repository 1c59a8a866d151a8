/*
 * Gathers sessions, pending requests, hook state and GitHub badges from their services into what
 * the Sessions page shows: a page name, one map per session and the texts of the connect card.
 * Changes in the services, ticks and a new pin or season lead to a refresh, which decides the page
 * anew and hands complete rows to the list model. Rows are built only while a view is shown, so
 * each showing must be matched by one hiding. User actions come in by session id and are looked up
 * in the current list before anything is done.
 */
#include "Skerrow/Agents/SessionsPageModel.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/MessageFieldModel.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Agents/AgentCardRole.h"
#include "SkerrowKit/Agents/AgentsCard.h"
#include "SkerrowKit/Agents/ConnectCardText.h"
#include "SkerrowKit/Agents/SessionDisplay.h"
#include "SkerrowKit/Agents/SessionMessage.h"
#include "SkerrowKit/Agents/SessionsLayout.h"
#include "SkerrowKit/Agents/SubagentRows.h"
#include "SkerrowKit/Features/Clipboard/ClipItem.h"
#include "SkerrowKit/Support/DisplayLine.h"
#include "SkerrowKit/Support/Localization.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QVariantList>

#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace skerrow {

namespace {

// The island's own category: what its pages show is followed with the rest of it.
Q_LOGGING_CATEGORY(pageLog, "com.vardel.brimlet.island")

QString shown(const std::string& text) { return qtext(DisplayLine::clean(text)); }
QString shown(const std::optional<std::string>& text) { return text ? shown(*text) : QString(); }

// A value outside the enumeration gives an empty name, which refresh takes to mean that no page
// was announced yet.
QString pageName(AgentsTabState state)
{
    switch (state) {
    case AgentsTabState::connect: return QStringLiteral("connect");
    case AgentsTabState::connectStrip: return QStringLiteral("connectStrip");
    case AgentsTabState::update: return QStringLiteral("update");
    case AgentsTabState::waiting: return QStringLiteral("waiting");
    case AgentsTabState::list: return QStringLiteral("list");
    }
    return {};
}

// Holds only the subagents that Subagent::visible shows; rowFor adds the text for the hidden ones.
// Durations are worked out against `now`, so they are as fresh as the last refresh.
QVariantList subagentRows(const std::vector<Subagent>& subagents, Date now)
{
    QVariantList rows;
    for (const auto& subagent : Subagent::visible(subagents).shown) {
        const auto look = SubagentRows::look(subagent.state);
        rows.append(QVariantMap{
            {"id", qtext(subagent.id)},
            {"type", shown(subagent.type)},
            {"summary", shown(subagent.summary)},
            {"symbol", qtext(look.symbol)},
            {"color", qtext(look.color)},
            {"duration", qtext(Subagent::durationLabel(subagent.duration(now)))},
            {"accessible", shown(SubagentRows::accessibilityLabel(subagent))},
        });
    }
    return rows;
}

}  // namespace

// The two service references are taken from m_context, since the parameter has been moved from.
// Members are initialized in the order of their declaration, so m_context must be declared before
// them.
SessionsPageModel::SessionsPageModel(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_sessions(m_context.sessions),
      m_github(m_context.github),
      m_rows(this)
{
    // Made before the first refresh, which ends by calling into it.
    m_field = new MessageFieldModel(*this);
    SessionsService& sessions = m_sessions;
    GitHubStatusService& github = m_github;
    const auto again = [this] { refresh(); };
    connect(&sessions, &SessionsService::sessionsChanged, this, again);
    connect(&m_sessions.permissions(), &PermissionDesk::pendingPermissionsChanged, this, again);
    connect(&m_context.claudeHooks, &ClaudeHookService::hooksInstalledChanged, this, again);
    connect(&m_context.claudeHooks, &ClaudeHookService::hooksUpToDateChanged, this, again);
    // The named helper and the last error play no part in the page choice or the rows, so these
    // two signals announce the connect card without a refresh.
    connect(&m_context.claudeHooks, &ClaudeHookService::namedHelperChanged, this, &SessionsPageModel::connectChanged);
    connect(&sessions, &SessionsService::lastErrorChanged, this, &SessionsPageModel::connectChanged);
    connect(&github, &GitHubStatusService::badgesChanged, this, again);
    refresh();
}

SessionsPageModel::~SessionsPageModel() = default;

const std::vector<AgentSession>& SessionsPageModel::sessionList() const { return m_sessions.sessions(); }

void SessionsPageModel::setWarning(const QString& warning)
{
    if (warning == m_warning) return;
    m_warning = warning;
    emit warningChanged();
}

void SessionsPageModel::setSeason(const QString& season)
{
    if (season == m_season) return;
    m_season = season;
    emit seasonChanged();
    // Each row stores a state color worked out from the season, so the rows are rebuilt to take
    // the new one.
    refresh();
}

bool SessionsPageModel::usesCards() const { return AgentCardRoles::usesCards(count()); }

bool SessionsPageModel::anySubagentRunning() const
{
    for (const auto& session : m_sessions.sessions()) {
        if (SubagentRows::anyRunning(session.subagents)) return true;
    }
    return false;
}

void SessionsPageModel::setPinnedID(std::optional<std::string> id)
{
    if (id == m_pinnedID) return;
    m_pinnedID = std::move(id);
    emit pinnedIDChanged();
    // `selected` is a stored value in each row, so a new pin shows only once the rows are rebuilt.
    refresh();
}

void SessionsPageModel::setChosenByUser(bool chosen)
{
    if (chosen == m_chosenByUser) return;
    m_chosenByUser = chosen;
    emit chosenByUserChanged();
}

bool SessionsPageModel::canInstall() const { return m_context.claudeHooks.canInstall(); }

QString SessionsPageModel::lastError() const { return m_sessions.lastError(); }

// Gives a helper only on the update page, by the state the last refresh decided. The card's texts
// and installHooks both ask here, so what the button says and what it does follow the same test.
std::optional<OtherHelper> SessionsPageModel::hooksElsewhere() const
{
    if (m_state != AgentsTabState::update) return std::nullopt;
    const ClaudeHookService& claude = m_context.claudeHooks;
    return HookTarget::elsewhere(claude.namedHelper(), claude.helperPath());
}

// Another helper named by the hooks takes precedence and gives the repointing texts; otherwise the
// texts depend on whether the page is the update one. The strip texts are the same in every state.
QVariantMap SessionsPageModel::connectTexts() const
{
    const auto other = hooksElsewhere();
    const auto full = other ? ConnectCardText::repointing(*other)
                            : ConnectCardText::full(m_state == AgentsTabState::update);
    return {
        {"title", qtext(full.title)},
        {"explanation", qtext(full.explanation)},
        {"button", qtext(full.button)},
        {"help", qtext(full.help)},
        {"caption", qtext(full.caption)},
        {"stripTitle", qtext(ConnectCardText::stripTitle())},
        {"stripHelp", qtext(ConnectCardText::stripHelp())},
        {"stripButton", qtext(ConnectCardText::stripButton())},
        {"hint", qtext(ConnectCardText::installedHint())},
        {"openInstalled", qtext(ConnectCardText::openInstalled())},
    };
}

QString SessionsPageModel::installedCopy() const
{
    const auto found = ConnectCardText::installedCopy(ConnectCardText::candidates(m_context.home),
                                                      m_context.runningProgram, [](const std::string& path) {
                                                          std::error_code error;
                                                          // With an error code, a path that cannot be examined
                                                          // counts as absent instead of throwing.
                                                          return std::filesystem::exists(path, error);
                                                      });
    return qtext(found.value_or(""));
}

QVariantMap SessionsPageModel::texts() const
{
    return {
        {"waitingTitle", qtext(L("Esperando a primeira sessão"))},
        {"waitingMessage", qtext(L("Abra o claude num terminal e ela aparece aqui."))},
        {"showRequest", qtext(L("Ver pedido"))},
        {"openTerminal", qtext(L("Abrir terminal"))},
        {"terminalHelp", qtext(L("Ir ao terminal"))},
        {"unguarded", qtext(L("Sem freio"))},
        {"unguardedHelp", qtext(L("Esta sessão roda sem pedir aprovação (bypassPermissions)."))},
        {"collapsed", qtext(L("Recolhido"))},
        {"expanded", qtext(L("Expandido"))},
    };
}

void SessionsPageModel::pageHidden()
{
    // Only the last view to go drops the rows. With two views shown, the first hiding leaves 1 and
    // returns, the second reaches 0 and goes on; one more returns at 0, so the count never turns
    // negative.
    if (m_views == 0 || --m_views > 0) return;
    // Nobody sees the rows: they are dropped and not kept up to date until a view comes again.
    m_rows.setRows({});
    emit rowsChanged();
}

void SessionsPageModel::pageShown()
{
    // Counted first, so that the refreshes below already build rows. Each showing starts with no
    // pin, no choice by the user and a focus token of 0.
    ++m_views;
    setPinnedID(std::nullopt);
    setChosenByUser(false);
    if (m_focusToken != 0) {
        m_focusToken = 0;
        emit focusTokenChanged();
    }
    // Needed even after clearing the pin, because setPinnedID returns without a refresh when there
    // was none.
    refresh();
}

void SessionsPageModel::tick() { refresh(); }

double SessionsPageModel::cardWidth(double width, int count) const
{
    // A negative count converted to an unsigned size would become huge, so -1 is taken as 0.
    return SessionsLayout::cardWidth(width, std::size_t(std::max(count, 0)));
}

double SessionsPageModel::wheelHeight(double height, bool selected) const
{
    const auto heights = SessionsLayout::wheelHeights(height);
    return selected ? heights.selected : heights.other;
}

// Compares through the same text conversion that wrote the row's "id", so an id from a row finds
// its session. The result is a copy, which stays valid when the service's list changes.
std::optional<AgentSession> SessionsPageModel::session(const QString& id) const
{
    for (const auto& session : m_sessions.sessions()) {
        if (qtext(session.id) == id) return session;
    }
    return std::nullopt;
}

// An unknown id or a remote session changes nothing. The focus token rises even when the same
// session is selected again, where the pin and the choice stay equal and send no signal: a second
// selection takes it from 1 to 2.
void SessionsPageModel::select(const QString& id)
{
    const auto picked = session(id);
    if (!picked || picked->isRemote()) return;
    setPinnedID(picked->id);
    setChosenByUser(true);
    ++m_focusToken;
    emit focusTokenChanged();
}

// The id is looked up at the time of the call, so a row whose session has gone in the meantime
// does nothing.
void SessionsPageModel::jump(const QString& id)
{
    const auto target = session(id);
    if (!target || target->isRemote()) return;
    m_sessions.jump(target->jumpTarget());
}

void SessionsPageModel::dictationRequested() { m_field->consumeDictationRequest(); }

void SessionsPageModel::showApproval() { emit showApprovalRequested(); }

void SessionsPageModel::installHooks()
{
    if (hooksElsewhere()) m_context.claudeHooks.repointHooks();
    else m_context.claudeHooks.installHooks();
}

void SessionsPageModel::openInstalledCopy()
{
    const QString program = installedCopy();
    // Started detached, so the other copy runs on when this process ends. An empty path means none
    // was found.
    if (!program.isEmpty()) QProcess::startDetached(program, {});
}

// Builds the map for one session; a null `firstRequest` means that nothing waits for it. The keys
// must match the names in SessionListModel::roleNames_, because a role is resolved to its name and
// then looked up here: a name spelled differently would give views an empty value.
QVariantMap SessionsPageModel::rowFor(const AgentSession& session, const PendingPermission* firstRequest,
                                      const std::optional<AgentSession>& target, Date now) const
{
    const auto request = firstRequest ? std::optional(*firstRequest) : std::nullopt;
    const auto badge = m_github.badge(session);
    // Both subtitles are cleaned once and reused, so the card, the wheel and the accessibility
    // labels work from the same text.
    const auto cardSubtitle = DisplayLine::clean(SessionDisplay::cardSubtitle(session, request));
    const auto rowSubtitle = DisplayLine::clean(
        SessionDisplay::rowSubtitle(session, request, m_context.summary(session)));
    const auto age = ClipItem::ageLabel(session.updatedAt, now);
    const auto look = SeasonLooks::fromRawValue(m_season.toStdString());
    const auto wheel = SessionDisplay::wheelColors(session.state);
    const auto wheelTexts = SessionDisplay::wheelTexts(DisplayLine::clean(session.project()), cardSubtitle, age);
    const auto tile = SessionDisplay::tile(session.state);
    const auto origin = session.origin();
    // The same split as in subagentRows, used here for the number left out; with 0 hidden, both
    // "more" texts are empty.
    const auto visible = Subagent::visible(session.subagents);
    const auto counts = AgentsCard::counts(session);
    // Agent-given parts are cleaned before they are joined, so none of them can run into the next.
    AgentSession clean = session;
    clean.cwd = DisplayLine::clean(session.cwd, 4096);
    // Text and detail are cleaned, while symbol and tone pass unchanged. Without a badge, all four
    // badge values below are empty.
    const std::optional<GitHubStatus::Badge> shownBadge = badge ? std::optional(GitHubStatus::Badge{
                                                                      DisplayLine::clean(badge->text), badge->symbol,
                                                                      badge->tone, DisplayLine::clean(badge->detail)})
                                                                : std::nullopt;
    // Parts that are absent become empty strings or false and keep their key, so each role finds a
    // value. The list model compares whole maps, so a new age label alone is enough to announce a
    // row as changed.
    return {
        {"id", qtext(session.id)},
        {"project", shown(session.project())},
        {"state", qtext(AgentStates::name(session.state))},
        {"roleLabel", qtext(AgentCardRoles::label(session))},
        {"cardSubtitle", qtext(cardSubtitle)},
        {"rowSubtitle", qtext(rowSubtitle)},
        {"age", qtext(age)},
        {"stateColor", qtext(SessionDisplay::stateColor(session.state, look))},
        {"wheelDeep", qtext(wheel.deep)},
        {"wheelBright", qtext(wheel.bright)},
        {"wheelProject", qtext(wheelTexts.project)},
        {"wheelDetail", qtext(wheelTexts.detail)},
        {"tileSymbol", qtext(tile.symbol)},
        {"tileColor", qtext(tile.color)},
        {"isLocal", !session.isRemote()},
        {"selected", target && target->id == session.id},
        {"hasRequest", request.has_value()},
        {"gitLine", shown(SessionDisplay::gitLine(session))},
        {"unguarded", session.isUnguarded()},
        {"agentLabel", shown(SessionDisplay::agentLabel(session))},
        {"remoteHost", shown(session.remoteHost)},
        {"remoteLabel",
         session.remoteHost ? qtext(L("No computador %@", DisplayLine::clean(*session.remoteHost))) : QString()},
        {"originLabel", qtext(SessionOrigins::label(origin).value_or(""))},
        {"originDetail", qtext(SessionOrigins::detail(origin).value_or(SessionOrigins::label(origin).value_or("")))},
        {"cardAccessible", qtext(SessionDisplay::cardAccessibilityLabel(clean, cardSubtitle))},
        {"rowAccessible", qtext(SessionDisplay::rowAccessibilityLabel(clean, rowSubtitle, shownBadge))},
        {"badgeText", shownBadge ? qtext(shownBadge->text) : QString()},
        {"badgeSymbol", shownBadge ? qtext(shownBadge->symbol) : QString()},
        {"badgeColor", shownBadge ? qtext(SessionDisplay::badgeColor(shownBadge->tone)) : QString()},
        {"badgeDetail", shownBadge ? qtext(shownBadge->detail) : QString()},
        {"subagentHeader", session.subagents.empty() ? QString() : qtext(SubagentRows::header(session.subagents))},
        {"subagents", subagentRows(session.subagents, now)},
        {"subagentMore", visible.hidden > 0 ? qtext(SubagentRows::hiddenText(visible.hidden)) : QString()},
        {"subagentMoreLabel", visible.hidden > 0 ? qtext(SubagentRows::hiddenLabel(visible.hidden)) : QString()},
        {"subagentRunning", SubagentRows::anyRunning(session.subagents)},
        {"activityFile", shown(session.currentFileName())},
        {"activityCounts", counts.has_value()},
        {"activityAdded", counts ? qtext(counts->first) : QString()},
        {"activityRemoved", counts ? qtext(counts->second) : QString()},
        {"activityTools", shown(AgentsCard::tools(session))},
    };
}

// Updates state, page name, count and rows before it sends its own signals, so that a listener
// reading one property finds the others already in step.
void SessionsPageModel::refresh()
{
    const auto& sessions = m_sessions.sessions();
    const ClaudeHookService& claude = m_context.claudeHooks;
    const auto state = AgentsTabStates::decide(claude.hooksInstalled(), claude.hooksUpToDate(), claude.canInstall(),
                                               !m_sessions.permissions().pendingPermissions().empty(),
                                               !sessions.empty());
    // The empty name covers the first run, where the decided state may equal the initial one and
    // the page would otherwise go unannounced.
    const bool pageMoved = state != m_state || m_page.isEmpty();
    m_state = state;
    m_page = pageName(state);

    // Kept before the new count is stored, for the comparisons at the end.
    const int before = count();
    m_count = int(sessions.size());
    // With no view shown, the page and the count are still kept up to date; only the rows are
    // skipped.
    if (m_views > 0) {
        const Date now = m_context.clock();
        // Chosen once for the whole list and passed to each row, so that all rows judge `selected`
        // against the same session.
        const auto target = SessionMessage::target(sessions, m_pinnedID);
        // Each session's first request, found in one pass over the queue rather than one per row.
        std::unordered_map<std::string_view, const PendingPermission*> requests;
        // try_emplace keeps the entry already there, so for requests of sessions A, A, B the first
        // of A stays. Keys and pointers refer into the queue without copying it, so the map is
        // good only while the queue is unchanged.
        for (const auto& request : m_sessions.permissions().pendingPermissions())
            requests.try_emplace(request.sessionID, &request);
        QVector<QVariantMap> rows;
        rows.reserve(int(sessions.size()));
        for (const auto& session : sessions) {
            const auto found = requests.find(session.id);
            rows.append(rowFor(session, found == requests.end() ? nullptr : found->second, target, now));
        }
        m_rows.setRows(rows);
    }

    if (pageMoved || count() != before) {
        qCDebug(pageLog, "sessions page=%s rows=%d", qPrintable(m_page), count());
    }
    // Page and count are announced only when they differ, while the connect card and the rows are
    // announced at every refresh, without a comparison.
    if (pageMoved) emit pageChanged();
    emit connectChanged();
    if (count() != before) emit countChanged();
    emit rowsChanged();
    // Told last, when the page, the count and any new rows are in place.
    m_field->sessionsChanged();
}

}  // namespace skerrow
