/*
 * Turns the Claude plan's usage, the status line's limits, the Codex windows and the local usage
 * summary into ready-made texts, numbers and lists for the usage page. The services' signals,
 * setStatusLine, tick and enter lead to recompute, which rebuilds the whole set for one moment,
 * m_now, and then emits changed. It works only while the page is active, so data that arrives in
 * between waits until enter runs. Enter moves the clock, shows what is at hand and then asks the
 * usage and Codex services for newer data, whose signals bring recompute back.
 */
#include "Skerrow/Features/Usage/UsagePageModel.h"

#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Clipboard/ClipItem.h"
#include "SkerrowKit/Features/Usage/LocalUsageCard.h"
#include "SkerrowKit/Features/Usage/PlanRow.h"
#include "SkerrowKit/Features/Usage/ProviderUsageRow.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Features/Usage/UsageRing.h"
#include "SkerrowKit/Features/Usage/UsageTab.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(usageLog, "com.vardel.brimlet.usage")

QString areaName(UsageTab::Area area)
{
    // There is no default label, so a compiler that warns about switches can point out an area
    // added later; the empty string after the switch covers values outside the enumeration. The
    // functions below are built the same way.
    switch (area) {
    case UsageTab::Area::rings: return QStringLiteral("rings");
    case UsageTab::Area::loading: return QStringLiteral("loading");
    case UsageTab::Area::empty: return QStringLiteral("empty");
    case UsageTab::Area::local: return QStringLiteral("local");
    }
    return {};
}

QString footerName(UsageTab::Footer footer)
{
    switch (footer) {
    case UsageTab::Footer::none: return QStringLiteral("none");
    case UsageTab::Footer::expired: return QStringLiteral("expired");
    case UsageTab::Footer::local: return QStringLiteral("local");
    case UsageTab::Footer::plan: return QStringLiteral("plan");
    }
    return {};
}

QString actionName(UsageTab::EmptyAction action)
{
    // For none the name is empty, which matches no branch in emptyActionTitle or
    // triggerEmptyAction; the two other names must stay equal to the literals compared there.
    switch (action) {
    case UsageTab::EmptyAction::none: return {};
    case UsageTab::EmptyAction::openTerminal: return QStringLiteral("openTerminal");
    case UsageTab::EmptyAction::showPlan: return QStringLiteral("showPlan");
    }
    return {};
}

QString fillName(PlanRow::Fill fill)
{
    switch (fill) {
    case PlanRow::Fill::text2: return QStringLiteral("text2");
    case PlanRow::Fill::danger: return QStringLiteral("danger");
    case PlanRow::Fill::warning: return QStringLiteral("warning");
    case PlanRow::Fill::accent: return QStringLiteral("accent");
    }
    return {};
}

QString bodyName(LocalUsageCard::Body body)
{
    switch (body) {
    case LocalUsageCard::Body::figure: return QStringLiteral("figure");
    case LocalUsageCard::Body::loading: return QStringLiteral("loading");
    case LocalUsageCard::Body::noData: return QStringLiteral("noData");
    case LocalUsageCard::Body::idle: return QStringLiteral("idle");
    }
    return {};
}

QString providerColour(ProviderUsageRow::Provider provider)
{
    switch (provider) {
    case ProviderUsageRow::Provider::claude: return QStringLiteral("accent2");
    case ProviderUsageRow::Provider::codex: return QStringLiteral("success");
    case ProviderUsageRow::Provider::gemini: return QStringLiteral("info");
    }
    return {};
}

}  // namespace

// m_now takes the clock from m_context, since the parameter has been moved from by then; m_context
// therefore has to be declared ahead of m_now.
UsagePageModel::UsagePageModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_now(m_context.now())
{
    connect(&m_context.usage, &UsageService::changed, this, &UsagePageModel::recompute);
    connect(&m_context.plan, &PlanUsageService::usageChanged, this, &UsagePageModel::recompute);
    connect(&m_context.plan, &PlanUsageService::statusChanged, this, &UsagePageModel::recompute);
    connect(&m_context.plan, &PlanUsageService::suspendedChanged, this, &UsagePageModel::recompute);
    connect(&m_context.codex, &CodexUsageService::windowsChanged, this, &UsagePageModel::recompute);
}

void UsagePageModel::setStatusLine(const std::optional<RateLimits>& limits)
{
    // Kept even while the page is inactive, when recompute returns early; the next enter picks it
    // up.
    m_statusLine = limits;
    recompute();
}

QString UsagePageModel::emptyActionTitle() const
{
    if (m_emptyAction == QStringLiteral("openTerminal")) return qtext(L("Abrir terminal"));
    if (m_emptyAction == QStringLiteral("showPlan")) return qtext(L("Ver a % do plano"));
    return {};
}

QVariantMap UsagePageModel::texts() const
{
    return {
        {QStringLiteral("emptyIcon"), QStringLiteral("gauge.with.dots.needle.0percent")},
        {QStringLiteral("emptyTitle"), qtext(L("Sem dados de uso ainda"))},
        {QStringLiteral("emptyMessage"), qtext(L("O Claude Code ainda não registrou uso neste computador."))},
        {QStringLiteral("warning"), qtext(L("Aviso"))},
        {QStringLiteral("openTerminal"), qtext(L("Abrir terminal"))},
        {QStringLiteral("openTerminalHelp"), qtext(L("Abre o terminal; rode o Claude Code para renovar o login"))},
        {QStringLiteral("localEstimate"), qtext(L("Estimativa pelos registros locais do Claude Code"))},
        {QStringLiteral("showPlan"), qtext(L("Ver a % do plano"))},
        // Here the login comes from the desktop's keyring or Claude Code's own file, never a Keychain.
        {QStringLiteral("showPlanHelp"),
         qtext(L("Lê o login do Claude Code no chaveiro do sistema ou em ~/.claude/.credentials.json e consulta a "
                 "Anthropic. Nada vai para outro lugar."))},
        {QStringLiteral("refresh"), qtext(L("Atualizar agora"))},
        {QStringLiteral("byProvider"), qtext(L("Por provedor"))},
        {QStringLiteral("noProviders"), qtext(L("Nenhum provedor com dados. Ative o uso do plano nas Preferências."))},
        {QStringLiteral("openSettings"), qtext(L("Abrir Preferências"))},
        {QStringLiteral("footnote"), qtext(L("★ nível de procurado: mais uso, mais estrelas"))},
        {QStringLiteral("tokens"), qtext(L("tokens"))},
        {QStringLiteral("tokensHelp"), qtext(L("Inclui leitura de cache, que pesa pouco no limite do plano"))},
    };
}

void UsagePageModel::appeared()
{
    // Views are counted rather than flagged. With two views the count runs 0, 1, 2, 1, 0, and
    // activeChanged goes out here at the first and last step only; enter runs for each arrival
    // while the island is open.
    ++m_viewers;
    if (m_viewers == 1) emit activeChanged();
    if (m_open) enter();
}

void UsagePageModel::disappeared()
{
    if (m_viewers == 0) return;
    --m_viewers;
    if (m_viewers == 0) emit activeChanged();
}

void UsagePageModel::setOpen(bool open)
{
    if (open == m_open) return;
    m_open = open;
    if (m_viewers > 0) emit activeChanged();
    // The island opening again on the tab shows the page anew.
    if (m_open && m_viewers > 0) enter();
}

void UsagePageModel::enter()
{
    // A failed attempt to open the terminal is forgotten on each visit, which gives the footer its
    // usual text back.
    m_openTerminalFailed = false;
    m_now = m_context.now();
    // Shown from what the services already hold, so the page does not wait for the two refreshes
    // below. The forced Codex refresh skips the 20-second throttle of its scans, which tick
    // respects.
    recompute();
    m_context.usage.refresh(false);
    m_context.codex.refresh(true);
}

void UsagePageModel::tick()
{
    if (!isActive()) return;
    // Ages and renewals are reckoned from m_now, so it moves before recompute. Signals that arrive
    // between two ticks rebuild the page with the same moment.
    m_now = m_context.now();
    recompute();
    m_context.codex.refresh(false);
}

void UsagePageModel::triggerEmptyAction()
{
    if (m_emptyAction == QStringLiteral("openTerminal")) openTerminal();
    else if (m_emptyAction == QStringLiteral("showPlan")) showPlan();
}

bool UsagePageModel::openTerminal()
{
    const TerminalApps& terminals = m_context.terminals;
    // Both names stand for the same programs here; the second is asked all the same, as the rule reads.
    auto program = terminals.find(TerminalJump::iTerm);
    if (!program) program = terminals.find(TerminalJump::terminal);
    // A terminal that does not start is as good as none.
    const bool opened = program && terminals.openFolder(*program, m_context.home);
    qCDebug(usageLog, "usage terminal %s", opened ? program->c_str() : "none");
    // Set both ways, so a later success removes the failure text; recompute puts that text in the
    // footer when the footer is the expired one.
    m_openTerminalFailed = !opened;
    recompute();
    return opened;
}

void UsagePageModel::showPlan()
{
    // Written first, because fetch returns at once while the preference is off.
    m_context.defaults.set(PlanUsageSettings::enabledKey, true);
    m_context.plan.fetch();
}

// Asks without waiting for the refresh interval; fetch itself turns the request down while
// switched off, already asking or blocked by a rate limit.
void UsagePageModel::refresh() { m_context.plan.fetch(); }

void UsagePageModel::openPreferences()
{
    if (m_context.openPreferences) m_context.openPreferences();
}

void UsagePageModel::recompute()
{
    // An inactive page keeps its last values and emits nothing; enter brings them up to date.
    if (!isActive()) return;
    const Date now = m_now;
    PlanUsageService& plan = m_context.plan;
    UsageService& usage = m_context.usage;
    // The screenshot override, the preference and the suspension decide whether the plan's figures
    // count; when they do not, the status line's limits are still passed to pick.
    const bool active = UsageTab::planActive(plan.photoEnabled(),
                                             m_context.defaults.boolean(PlanUsageSettings::enabledKey).value_or(false),
                                             plan.isSuspended());
    const auto claude = UsageGlance::pick(active ? plan.usage() : std::nullopt, m_statusLine, {},
                                          UsageGlanceSource::claude, UsageGlanceWindows::ambas);
    // Codex gets a pick of its own with nothing from Claude, so the two providers' rows cannot mix
    // their figures.
    const auto codex = UsageGlance::pick(std::nullopt, std::nullopt, m_context.codex.windows(),
                                         UsageGlanceSource::codex, UsageGlanceWindows::ambas);
    // The area, the empty action and the footer are all chosen from this one snapshot, which keeps
    // the three in step.
    const UsageTab::Sources sources{
        .planActive = active,
        .status = plan.status(),
        .hasClaudeGlance = claude.has_value(),
        .localBlank = UsageTab::localIsBlank(usage.summary(), usage.isScanning(), usage.hasScanned()),
    };
    const Calendar calendar = m_context.calendar();
    m_starsShown = ViceLook::isOn(ViceLook::starsKey, m_context.defaults, now, calendar);
    const auto area = UsageTab::area(sources);
    m_area = areaName(area);

    m_rings.clear();
    std::string logRings;
    if (claude) {
        for (const UsageRing& ring : UsageRing::rings(*claude, now)) {
            // hasFill tells an unknown fill from a true zero, since fill is 0 in both cases.
            m_rings.append(QVariantMap{
                {QStringLiteral("title"), qtext(ring.title)},
                {QStringLiteral("figure"), qtext(ring.figure)},
                {QStringLiteral("hasFill"), ring.fill.has_value()},
                {QStringLiteral("fill"), ring.fill.value_or(0)},
                {QStringLiteral("over"), ring.over},
                {QStringLiteral("renewal"), qtext(ring.renewal.value_or(""))},
                {QStringLiteral("label"), qtext(ring.label)},
            });
            // Figures a and b, the second with renewal r, become "a,b r" in the log line.
            logRings += (logRings.empty() ? "" : ",") + ring.figure + (ring.renewal ? " " + *ring.renewal : "");
        }
    }

    m_planRows.clear();
    // The extra windows go with the rings; in the other areas the list stays empty even if the
    // plan has some.
    if (area == UsageTab::Area::rings) {
        for (const auto& window : UsageTab::extraWindows(active, plan.usage())) {
            const PlanRow row = PlanRow::make(window, now);
            m_planRows.append(QVariantMap{
                {QStringLiteral("id"), qtext(row.id)},
                {QStringLiteral("heading"), qtext(row.heading)},
                {QStringLiteral("stars"), wantedStars(row.used)},
                {QStringLiteral("starsShown"), m_starsShown},
                {QStringLiteral("limit"), row.limitReached},
                {QStringLiteral("limitText"), qtext(L("Limite atingido"))},
                {QStringLiteral("renewal"), qtext(row.renewal.value_or(""))},
                {QStringLiteral("fraction"), row.fraction},
                {QStringLiteral("fill"), fillName(row.fill)},
            });
        }
    }

    m_providerRows.clear();
    m_footnoteShown = false;
    std::string logProviders;
    for (const ProviderUsageRow& row : ProviderUsageRow::rows(claude, codex)) {
        m_providerRows.append(QVariantMap{
            {QStringLiteral("id"), qtext(row.id())},
            {QStringLiteral("name"), qtext(row.name())},
            {QStringLiteral("colour"), providerColour(row.provider)},
            {QStringLiteral("hasPercent"), row.percent.has_value()},
            {QStringLiteral("stars"), row.percent ? wantedStars(*row.percent) : 0},
            {QStringLiteral("starsShown"), m_starsShown},
            {QStringLiteral("atLimit"), row.atLimit()},
            {QStringLiteral("value"), qtext(row.valueLabel())},
            {QStringLiteral("fraction"), row.barFraction()},
            {QStringLiteral("label"), qtext(row.accessibilityLabel())},
        });
        // The footnote explains the stars, so it needs them switched on and a row with a
        // percentage; one such row is enough.
        if (m_starsShown && row.percent) m_footnoteShown = true;
        logProviders += (logProviders.empty() ? "" : "; ") + row.accessibilityLabel();
    }

    m_localCards.clear();
    std::string logLocal;
    if (area == UsageTab::Area::local) {
        for (const LocalUsageCard& card :
             LocalUsageCard::cards(usage.summary(), usage.isScanning(), usage.hasScanned(), now)) {
            m_localCards.append(QVariantMap{
                {QStringLiteral("title"), qtext(card.title)},
                {QStringLiteral("body"), bodyName(card.body)},
                {QStringLiteral("figure"), qtext(card.figure)},
                {QStringLiteral("output"), qtext(card.output)},
                {QStringLiteral("caption"), qtext(card.caption.value_or(""))},
                {QStringLiteral("text"), qtext(card.text)},
            });
            // A card without a figure is logged by the name of its body, so a loading card and one
            // without data give "loading,noData".
            logLocal += (logLocal.empty() ? "" : ",") +
                        (card.body == LocalUsageCard::Body::figure ? card.figure : bodyName(card.body).toStdString());
        }
    }

    // Cleared outside the empty area, so an action left from an earlier pass cannot be triggered
    // later.
    m_emptyAction = area == UsageTab::Area::empty ? actionName(UsageTab::emptyAction(sources)) : QString();
    const auto footer = UsageTab::footer(sources);
    m_footer = footerName(footer);
    const auto& status = plan.status();
    const auto fetchedAt = plan.fetchedAt();
    const std::string fetchedAge = fetchedAt ? UsageTab::age(*fetchedAt, now, ClipItem::ageLabel(*fetchedAt, now))
                                             : std::string();
    const auto interval = UsageRefreshIntervals::fromStored(
        m_context.defaults.number(UsageRefreshIntervals::storageKey));
    const std::string statusText = UsageTab::statusText(status, fetchedAge, UsageRefreshIntervals::title(interval),
                                                        now);
    switch (footer) {
    case UsageTab::Footer::none: m_footerText.clear(); break;
    case UsageTab::Footer::expired:
        m_footerText = m_openTerminalFailed ? qtext(L("Terminal não encontrado; abra o Claude Code por conta própria."))
                                            : qtext(statusText);
        break;
    case UsageTab::Footer::local: m_footerText = qtext(L("Estimativa pelos registros locais do Claude Code")); break;
    case UsageTab::Footer::plan: m_footerText = qtext(statusText); break;
    }
    // The local estimate is quiet in itself, the plan's footer only for statuses that
    // statusIsQuiet accepts; expired and none give false.
    m_footerQuiet = footer == UsageTab::Footer::local ||
                    (footer == UsageTab::Footer::plan && UsageTab::statusIsQuiet(status));

    const std::string line = "usage tab area=" + m_area.toStdString() + " rings=" + logRings +
                             " plan=" + std::to_string(m_planRows.size()) + " providers=" + logProviders +
                             " local=" + logLocal + " action=" + m_emptyAction.toStdString() +
                             " footer=" + m_footer.toStdString() + ": " + m_footerText.toStdString();
    // An active page is rebuilt on every tick, so an unchanged line is not logged again. The
    // signal below goes out either way, as the line leaves out some of what the page shows, such
    // as the stars.
    if (line != m_logged) {
        m_logged = line;
        qCDebug(usageLog, "%s", line.c_str());
    }
    // Emitted last, once the lists, the footer and the action are rebuilt, so a reader that reacts
    // to it does not see a half-made page.
    emit changed();
}

}  // namespace skerrow
