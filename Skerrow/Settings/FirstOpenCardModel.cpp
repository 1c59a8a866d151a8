/*
 * Shows the state of several services as checklist rows and turns a flipped switch into one action
 * on them. Data goes one way: facts() reads the services afresh, rows() hands those facts to
 * FirstOpenRow::listed, and the changed signal tells the view to read again. Control comes back
 * through flip(), which asks FirstOpenRow::flip for an effect and lets carryOut() perform it.
 * Little is kept here besides a refusal and the calendar access last seen, so a switch can't drift
 * from the service behind it. The services are held by reference and must outlive the model.
 */
#include "Skerrow/Settings/FirstOpenCardModel.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/OnDeviceModel.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Settings/OnboardingModel.h"

#include <QVariantMap>

#include <utility>

namespace skerrow {

// Members are initialised in the order the class declares them: m_calendarAccess reads through
// m_calendar, so it has to stay declared after it.
FirstOpenCardModel::FirstOpenCardModel(Context context, QObject* parent)
    : FirstOpenChecklist(parent),
      m_island(context.island),
      m_onboarding(context.onboarding),
      m_calendar(context.calendar),
      m_claudeHooks(context.claudeHooks),
      m_preferences(context.defaults),
      m_model(context.model),
      m_openModules(std::move(context.openModules)),
      m_hotkeys(context.hotkeys),
      m_openKeys(std::move(context.openKeys)),
      m_calendarAccess(m_calendar.access())
{
    connect(&m_onboarding, &OnboardingModel::pageChanged, this, &FirstOpenCardModel::changed);
    connect(&m_claudeHooks, &ClaudeHookService::hooksInstalledChanged, this, &FirstOpenCardModel::changed);
    connect(&m_island, &IslandModel::modulesChanged, this, &FirstOpenCardModel::changed);
    connect(&m_island, &IslandModel::tabLayoutChanged, this, &FirstOpenCardModel::changed);
    // No row depends on the hotkeys, but keysNote() and keysBrief() are read from this service, so
    // its two signals must reach the view as well.
    connect(&m_hotkeys, &HotkeyService::heldElsewhereChanged, this, &FirstOpenCardModel::changed);
    connect(&m_hotkeys, &HotkeyService::desktopShortcutChanged, this, &FirstOpenCardModel::changed);
    if (m_model) connect(m_model, &OnDeviceModel::stateChanged, this, &FirstOpenCardModel::changed);
    // The agenda's switch shows the calendar's access, which changes when a folder is chosen from anywhere.
    connect(&m_calendar, &CalendarService::changed, this, [this] {
        if (std::exchange(m_calendarAccess, m_calendar.access()) != m_calendarAccess) emit changed();
    });
}

FirstOpenFacts FirstOpenCardModel::facts() const
{
    const ModuleSet& modules = m_island.modules();
    return {.automation = m_onboarding.state(OnboardingStep::automation),
            .calendar = m_calendar.access(),
            .hooksInstalled = m_claudeHooks.hooksInstalled(),
            .trayTabVisible = m_island.tabLayout().isVisible(IslandTab::tray),
            .usageTabVisible = m_island.tabLayout().isVisible(IslandTab::usage),
            .notesWidgetOn = m_onboarding.widgets().isOn(HomeWidget::notes),
            .timerFlag = modules.flag(AppModule::timer),
            .askFlag = modules.flag(AppModule::ask),
            // Only the music's request leaves a note: that no player ran to ask.
            .noPlayer = m_onboarding.noteText().has_value()};
}

QVariantList FirstOpenCardModel::rows() const
{
    const ModuleSet& modules = m_island.modules();
    QVariantList list;
    // Without a language model the second argument is false, the same as with one that can't
    // answer yet. m_refused goes in beside the facts because no service knows of it: it records
    // what the user just tried.
    for (const FirstOpenRow& row : FirstOpenRow::listed(
             facts(), m_model && m_model->isAvailable(), [&](AppModule module) { return modules.isEnabled(module); },
             m_refused)) {
        list.append(QVariantMap{{QStringLiteral("item"), qtext(FirstOpenItems::rawValue(row.item))},
                                {QStringLiteral("title"), QString::fromStdString(row.title)},
                                {QStringLiteral("caption"), QString::fromStdString(row.caption)},
                                {QStringLiteral("warning"), row.warning},
                                {QStringLiteral("symbol"), qtext(row.symbol)},
                                {QStringLiteral("on"), row.on}});
    }
    return list;
}

QString FirstOpenCardModel::keysNote() const { return QString::fromStdString(m_hotkeys.keysNote().sentence); }

QString FirstOpenCardModel::keysBrief() const { return QString::fromStdString(m_hotkeys.keysNote().brief); }

void FirstOpenCardModel::appeared()
{
    // A refusal lasts until the card next appears. Clearing it raises no signal of its own, so the
    // emit below is needed even when refreshStates() finds nothing new.
    m_refused.reset();
    m_onboarding.refreshStates();
    emit changed();
}

void FirstOpenCardModel::flip(const QString& item, bool on)
{
    // A name that matches no item carries nothing out, yet changed is still emitted, so the switch
    // returns to its real position. The facts are read at the moment of the flip, not when the
    // rows were drawn.
    if (const auto known = FirstOpenItems::fromRawValue(item.toStdString())) {
        carryOut(FirstOpenRow::flip(*known, on, facts()));
    }
    // A switch whose action did not take effect springs back to what the facts say.
    emit changed();
}

void FirstOpenCardModel::carryOut(const FirstOpenEffect::Any& effect)
{
    namespace E = FirstOpenEffect;
    if (const auto* request = std::get_if<E::Request>(&effect)) {
        m_onboarding.request(request->step);
    } else if (const auto* settings = std::get_if<E::OpenSettings>(&effect)) {
        m_onboarding.openSettings(settings->step);
    } else if (std::holds_alternative<E::RefuseAndShowSessions>(effect)) {
        // Set before the tab changes, so that rows read during the tab's own signals already carry
        // the refusal. The layout resolves the tab first, since tabs can be hidden.
        m_refused = FirstOpenItem::agents;
        m_island.setTab(m_island.tabLayout().resolve(IslandTab::sessions));
    } else if (const auto* tab = std::get_if<E::SetTabVisible>(&effect)) {
        m_island.setTabVisible(tab->tab, tab->visible);
    } else if (const auto* widget = std::get_if<E::ToggleWidget>(&effect)) {
        m_onboarding.toggle(widget->widget);
    } else if (const auto* module = std::get_if<E::WriteModule>(&effect)) {
        // This writes the preference, while rows() reads the island's module set: the switch shows
        // the new value once that set has it.
        ModuleSet::write(module->on, module->module, m_preferences);
    }
}

void FirstOpenCardModel::finish(bool completed) { m_island.finishFirstOpen(completed); }

void FirstOpenCardModel::showModules()
{
    if (m_openModules) m_openModules();
}

void FirstOpenCardModel::pickKeys()
{
    if (m_openKeys) m_openKeys();
}

}  // namespace skerrow
