/*
 * Drives the walkthrough from three pieces of state: the step on screen, a map with each step's
 * permission state, and the saved progress. A footer button enters through press(), which asks for
 * the permission, resolves the step, or both, and advance() then saves and moves on. The getters
 * compute their values from that state whenever pageChanged is emitted. Since an answer can come
 * after the page has moved on, requests and advances schedule a later refresh, and the players'
 * check reports through a callback.
 */
#include "Skerrow/Settings/OnboardingModel.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Config/PriorUse.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <filesystem>
#include <string>

namespace skerrow {
namespace {

// The result points into `text`. An argument that is a temporary lasts only to the end of the full
// expression, so the view may be used during the call it is passed to but not kept.
std::optional<std::string_view> view(const std::optional<std::string>& text)
{
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

PermissionState calendarState(EventAccess access)
{
    switch (access) {
    case EventAccess::notDetermined: return PermissionState::notAsked;
    case EventAccess::granted: return PermissionState::granted;
    case EventAccess::denied: return PermissionState::denied;
    }
    return PermissionState::unknown;
}

// A login item waiting for approval counts as refused, while one that is off or unavailable counts
// as never asked.
PermissionState loginState(LoginItemState state)
{
    switch (state) {
    case LoginItemState::enabled: return PermissionState::granted;
    case LoginItemState::requiresApproval: return PermissionState::denied;
    case LoginItemState::disabled:
    case LoginItemState::unavailable: return PermissionState::notAsked;
    }
    return PermissionState::notAsked;
}

constexpr double refreshDelay = 0.5;

QString toneName(OnboardingPage::Tone tone)
{
    switch (tone) {
    case OnboardingPage::Tone::success: return QStringLiteral("success");
    case OnboardingPage::Tone::warning: return QStringLiteral("warning");
    // Neutral shares the final return, which also covers a value outside the enumeration.
    case OnboardingPage::Tone::neutral: break;
    }
    return QStringLiteral("neutral");
}

}  // namespace

// m_widgets is filled by storedWidgets(), which reads m_preferences, so m_preferences has to stay
// declared before it in the class.
OnboardingModel::OnboardingModel(Context context, QObject* parent)
    : QObject(parent),
      m_calendar(context.calendar),
      m_claudeHooks(context.claudeHooks),
      m_preferences(context.defaults),
      m_folders(std::move(context.folders)),
      m_scheduler(context.scheduler),
      m_players(context.players),
      m_loginItem(std::move(context.loginItem)),
      m_widgets(storedWidgets())
{
    m_progress = OnboardingProgress::fromStored(m_preferences.boolean(OnboardingProgress::seenKey),
                                                view(m_preferences.string(OnboardingProgress::handledKey)));
    // The states must be read before skipGranted() asks for them. The players' answer may still be
    // on its way, in which case the automation step counts as unknown here.
    refreshStates();
    const auto states = m_states;
    m_progress.skipGranted([&](OnboardingStep step) {
        const auto found = states.find(step);
        return found == states.end() ? PermissionState::unknown : found->second;
    });
    // With no step left to handle, current() is empty and the walkthrough starts again from the
    // welcome page.
    m_step = m_progress.current().value_or(OnboardingStep::welcome);
}

HomeWidgets OnboardingModel::storedWidgets() const
{
    return HomeWidgets::resolve(view(m_preferences.string(HomeWidgets::key)), view(m_preferences.string(HomeGrid::key)),
                                m_preferences.boolean(HomeWidgets::customizedKey).value_or(false),
                                IslandSizes::fromStored(view(m_preferences.string(IslandSizes::key))));
}

void OnboardingModel::refreshStates()
{
    // The login item is refreshed before its state is read for the map below.
    m_loginItem.refresh();
    // Started before the map is built: an answer that comes at once is already in m_automation,
    // and a later one writes its own entry. Until then the map carries the last known answer.
    checkAutomation(false);
    m_states = {
        {OnboardingStep::welcome, PermissionState::granted},
        {OnboardingStep::widgets, PermissionState::granted},
        {OnboardingStep::calendar, calendarState(m_calendar.access())},
        {OnboardingStep::automation, m_automation},
        {OnboardingStep::claudeCode,
         m_claudeHooks.hooksInstalled() ? PermissionState::granted : PermissionState::notAsked},
        {OnboardingStep::loginItem, loginState(m_loginItem.state())},
    };
    emit pageChanged();
}

PermissionState OnboardingModel::state(OnboardingStep step) const
{
    const auto found = m_states.find(step);
    return found == m_states.end() ? PermissionState::unknown : found->second;
}

bool OnboardingModel::request(OnboardingStep step)
{
    // A note belongs to one attempt, so the one left by an earlier press goes first.
    m_note.reset();
    switch (step) {
    case OnboardingStep::welcome:
    case OnboardingStep::widgets: break;
    case OnboardingStep::calendar: m_calendar.allow(); break;
    case OnboardingStep::automation: {
        const bool anyRunning = std::ranges::any_of(MediaSources::allCases,
                                                    [&](MediaSource player) { return m_players.isRunning(player); });
        // One running player is enough to ask. With none, the method leaves before the check and
        // before the refresh is scheduled, and the note tells the user what to open.
        if (!anyRunning) {
            m_note = L("Abra o Spotify, o VLC ou outro player da sessão e toque de novo.");
            emit pageChanged();
            return false;
        }
        checkAutomation(true);
        break;
    }
    case OnboardingStep::claudeCode: m_claudeHooks.installHooks(); break;
    case OnboardingStep::loginItem: m_loginItem.set(true); break;
    }
    emit pageChanged();
    scheduleRefresh();
    return true;
}

void OnboardingModel::openSettings(OnboardingStep step)
{
    // The desktop has no settings page for these permissions: the calendar's own gate and the autostart entry
    // are the places to give them, and a player never needs consent.
    if (step == OnboardingStep::calendar) m_calendar.allow();
}

void OnboardingModel::toggleWidget(const QString& name)
{
    if (const auto widget = HomeWidgetInfo::fromRawValue(name.toStdString())) toggle(*widget);
}

void OnboardingModel::toggle(HomeWidget widget)
{
    // The selection is loaded again before the change, so the switch applies to what is stored now
    // and not to the copy made when the model was built.
    m_widgets = storedWidgets();
    m_widgets.toggle(widget);
    // From here on storedWidgets() passes true to resolve() in place of the default false, marking
    // the stored list as the user's own choice.
    m_preferences.set(HomeWidgets::customizedKey, true);
    m_preferences.set(HomeWidgets::key, m_widgets.stored());
    emit pageChanged();
}

void OnboardingModel::shown()
{
    if (!m_progress.seen) {
        m_progress.markSeen();
        save();
    }
    // A window shown again keeps its page while some step is unhandled. Once none is left,
    // current() is empty and the page goes back to welcome.
    if (!m_step || !m_progress.current()) m_step = m_progress.current().value_or(OnboardingStep::welcome);
    emit pageChanged();
}

// `from` must be one of allCases, since the search result is stepped forward without a test for
// end(). The next page is the next in that order, even if its step was handled before: from index
// 2 it is index 3.
void OnboardingModel::advance(OnboardingStep from)
{
    m_progress.resolve(from);
    // Saved before the page moves, so a walkthrough left halfway keeps the steps already handled.
    save();
    scheduleRefresh();
    const auto& steps = OnboardingSteps::allCases;
    const auto at = std::ranges::find(steps, from);
    if (at + 1 != steps.end()) {
        m_step = *(at + 1);
        emit pageChanged();
    } else if (onClose) {
        onClose();
    }
}

bool OnboardingModel::trayFileExists() const
{
    // A tray file the tray could not read is set aside at start, before this is asked: it counts as well.
    std::error_code error;
    // With the error code passed, a folder that is missing or can't be opened gives an empty range
    // instead of an exception, and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(HookSocket::directory(m_folders), error)) {
        const std::string name = entry.path().filename().string();
        if (name == "tray.json" || name.starts_with("tray.json.corrupt-")) return true;
    }
    return false;
}

bool OnboardingModel::shouldOpenOnLaunch()
{
    bool answer = false;
    if (!m_progress.seen) {
        // One sign of earlier use is enough to answer no: a calendar permission already decided,
        // hooks installed, or prior use found in the preferences or the tray file. On a yes the
        // walkthrough isn't marked seen here; shown() or markSeen() does that.
        answer = m_calendar.access() == EventAccess::notDetermined && !m_claudeHooks.hooksInstalled() &&
                 !PriorUse::found(m_preferences, trayFileExists());
        if (!answer) markSeen();
    }
    PreferenceBatch legacy;
    // The legacy keys are cleared after PriorUse::found() has been given the same preferences, and
    // on every call, also when the walkthrough was seen long ago.
    for (const std::string_view key : PriorUse::legacyKeys) legacy[std::string(key)] = std::nullopt;
    m_preferences.apply(legacy);
    return answer;
}

void OnboardingModel::markSeen()
{
    m_progress.markSeen();
    save();
}

void OnboardingModel::save()
{
    m_preferences.set(OnboardingProgress::seenKey, m_progress.seen);
    m_preferences.set(OnboardingProgress::handledKey, m_progress.storedHandled());
}

void OnboardingModel::goTo(int index)
{
    // With six steps, 0 to 5 pass; any other index leaves the page as it is.
    if (index < 0 || index >= stepCount()) return;
    m_step = OnboardingSteps::allCases[static_cast<std::size_t>(index)];
    emit pageChanged();
}

void OnboardingModel::press(int button)
{
    // Taken once at the start, because advance() changes m_step. A button number that matches no
    // case does nothing.
    const OnboardingStep step = currentStep();
    switch (static_cast<OnboardingButton>(button)) {
    case OnboardingButton::skipAll:
        m_progress.skipAll();
        save();
        if (onClose) onClose();
        emit pageChanged();
        return;
    case OnboardingButton::start:
    case OnboardingButton::proceed:
    case OnboardingButton::skip:
    case OnboardingButton::follow:
        m_note.reset();
        advance(step);
        // On the last step advance() emits nothing itself, so this signal is what takes the
        // cleared note to the page.
        emit pageChanged();
        return;
    case OnboardingButton::openSettings: openSettings(step); return;
    case OnboardingButton::allow:
        // The page moves on as soon as the request is made, without waiting for the user's answer;
        // the state is corrected by the scheduled refresh or the players' callback.
        if (request(step)) {
            advance(step);
        } else if (step == OnboardingStep::automation) {
            // No player to ask now, and none needs consent here: the music shows once one plays, so the
            // window goes on as after any other step.
            m_note.reset();
            advance(step);
        }
        return;
    }
}

// At most one asking check runs at a time, and a silent one gives way to any check in progress. An
// asking check may overtake a silent one: if the silent check is number 1 and the asking one
// number 2, answer 1 no longer matches the generation and is dropped.
void OnboardingModel::checkAutomation(bool ask)
{
    if (ask) {
        if (m_askingAutomation) return;
        m_askingAutomation = true;
    } else if (m_checkingAutomation || m_askingAutomation) {
        return;
    }
    m_checkingAutomation = true;
    const std::int64_t generation = ++m_automationGeneration;
    m_players.check(ask, [self = QPointer<OnboardingModel>(this), ask, generation](PermissionState result) {
        // The answer can come after the model is gone; the QPointer is null then.
        if (!self) return;
        if (ask) self->m_askingAutomation = false;
        // An overtaken answer leaves here with m_checkingAutomation still set, because the newer
        // check is still running.
        if (self->m_automationGeneration != generation) return;
        self->m_checkingAutomation = false;
        // Kept in both places: the map entry shows at once, and m_automation survives the next
        // refreshStates(), which builds the map anew.
        self->m_automation = result;
        self->m_states[OnboardingStep::automation] = result;
        emit self->pageChanged();
    });
}

void OnboardingModel::scheduleRefresh()
{
    // The callback holds a bare `this` and runs later, so it is wrapped by m_alive and not handed
    // to the scheduler directly.
    m_scheduler.schedule(refreshDelay, m_alive.guard([this] { refreshStates(); }));
}

int OnboardingModel::stepIndex() const
{
    return static_cast<int>(std::ranges::find(OnboardingSteps::allCases, currentStep()) -
                            OnboardingSteps::allCases.begin());
}

int OnboardingModel::stepCount() const { return static_cast<int>(OnboardingSteps::allCases.size()); }

QString OnboardingModel::dotLabel(int index) const
{
    return QString::fromStdString(
        L("Passo %lld de %lld", static_cast<long long>(index + 1), static_cast<long long>(stepCount())));
}

QString OnboardingModel::note() const { return QString::fromStdString(m_note.value_or("")); }

QVariantList OnboardingModel::buttons() const
{
    QVariantList list;
    for (const auto& button : OnboardingPage::of(currentStep(), state(currentStep())).buttons) {
        // `kind` is the number the page hands back to press(), which casts it to OnboardingButton.
        list.append(QVariantMap{{QStringLiteral("kind"), static_cast<int>(button.kind)},
                                {QStringLiteral("title"), QString::fromStdString(button.title)},
                                {QStringLiteral("primary"), button.primary}});
    }
    return list;
}

QVariantMap OnboardingModel::pageValue(OnboardingStep step) const
{
    // Built for the given step and not for the current one. A missing badge or refusal text
    // becomes an empty string, and the badge label is then empty too, without a bare "Estado:".
    const OnboardingPage page = OnboardingPage::of(step, state(step));
    return {
        {QStringLiteral("step"), qtext(OnboardingSteps::rawValue(step))},
        {QStringLiteral("symbol"), qtext(OnboardingSteps::symbol(step))},
        {QStringLiteral("title"), QString::fromStdString(page.title)},
        {QStringLiteral("does"), QString::fromStdString(page.does)},
        {QStringLiteral("reads"), QString::fromStdString(page.reads)},
        {QStringLiteral("badge"), QString::fromStdString(page.badge.value_or(""))},
        {QStringLiteral("badgeTone"), toneName(page.tone)},
        {QStringLiteral("badgeLabel"), page.badge ? QString::fromStdString(L("Estado: %@", *page.badge)) : QString()},
        {QStringLiteral("denied"), QString::fromStdString(page.denied.value_or(""))}};
}

QVariantList OnboardingModel::pages() const
{
    QVariantList list;
    for (const OnboardingStep step : OnboardingSteps::allCases) list.append(pageValue(step));
    return list;
}

QVariantList OnboardingModel::widgetTiles() const
{
    QVariantList list;
    for (const HomeWidget widget : HomeWidgetInfo::allCases) {
        list.append(QVariantMap{{QStringLiteral("name"), qtext(HomeWidgetInfo::rawValue(widget))},
                                {QStringLiteral("title"), QString::fromStdString(HomeWidgetInfo::title(widget))},
                                {QStringLiteral("on"), m_widgets.isOn(widget)}});
    }
    return list;
}

}  // namespace skerrow
