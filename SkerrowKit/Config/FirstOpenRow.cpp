/*
 * Decides how the first-open checklist looks and what its switches do, without performing anything
 * itself. listed() picks the items to show and of() builds each row from the facts passed in.
 * flip() answers a switch with an effect value that the caller has to carry out. No state is kept
 * between calls, so a switch shows its new position only when rows are built again from updated
 * facts.
 */
#include "SkerrowKit/Config/FirstOpenRow.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

bool isOn(FirstOpenItem item, const FirstOpenFacts& facts)
{
    switch (item) {
    case FirstOpenItem::music: return facts.automation == PermissionState::granted;
    case FirstOpenItem::agenda: return facts.calendar == EventAccess::granted;
    case FirstOpenItem::agents: return facts.hooksInstalled;
    case FirstOpenItem::tray: return facts.trayTabVisible;
    case FirstOpenItem::usage: return facts.usageTabVisible;
    case FirstOpenItem::notes: return facts.notesWidgetOn;
    case FirstOpenItem::timer: return facts.timerFlag;
    case FirstOpenItem::ask: return facts.askFlag;
    }
    return false;
}

// Only music and agenda can be denied. An access not yet decided is not a denial, so it brings no
// warning.
bool denied(FirstOpenItem item, const FirstOpenFacts& facts)
{
    return (item == FirstOpenItem::music && facts.automation == PermissionState::denied) ||
           (item == FirstOpenItem::agenda && facts.calendar == EventAccess::denied);
}

FirstOpenEffect::Any permission(bool on, bool refusedBefore, OnboardingStep step)
{
    // Switching off yields no effect, so a granted access stays granted and the next row built
    // from the same facts is on again.
    if (!on) return FirstOpenEffect::None{};
    if (refusedBefore) return FirstOpenEffect::OpenSettings{step};
    return FirstOpenEffect::Request{step};
}

}  // namespace

FirstOpenRow FirstOpenRow::of(FirstOpenItem item, const FirstOpenFacts& facts, std::optional<FirstOpenItem> refused)
{
    FirstOpenRow row{.item = item,
                     .title = FirstOpenItems::title(item),
                     .caption = FirstOpenItems::summary(item),
                     .warning = false,
                     .symbol = FirstOpenItems::symbol(item),
                     .on = isOn(item, facts)};
    // The order sets which reason wins: a denial hides the missing player, and both come before a
    // refusal. Music that is denied while no player runs thus shows the settings text.
    if (denied(item, facts)) {
        row.caption = L("Negada. Libere nas configurações do sistema.");
        row.warning = true;
    } else if (item == FirstOpenItem::music && facts.noPlayer) {
        row.caption = L("Abra um player e toque de novo.");
        // An empty `refused` equals no item. flip() refuses only `agents`, which is the row this
        // caption is worded for.
        row.warning = true;
    } else if (refused == item) {
        row.caption = L("Não liga daqui: conecte na aba Agentes, onde você vê o que muda.");
        row.warning = true;
    }
    return row;
}

std::vector<FirstOpenRow> FirstOpenRow::listed(const FirstOpenFacts& facts, bool askAvailable,
                                               const std::function<bool(AppModule)>& moduleEnabled,
                                               std::optional<FirstOpenItem> refused)
{
    std::vector<FirstOpenRow> rows;
    for (const FirstOpenItem item : FirstOpenItems::ordered(askAvailable)) {
        const auto module = FirstOpenItems::gatingModule(item);
        // Items without a module are kept without calling `moduleEnabled`. That is why the timer
        // row stays listed after its switch has turned the timer module off.
        if (!module || moduleEnabled(*module)) rows.push_back(of(item, facts, refused));
    }
    return rows;
}

FirstOpenEffect::Any FirstOpenRow::flip(FirstOpenItem item, bool on, const FirstOpenFacts& facts)
{
    switch (item) {
    case FirstOpenItem::music:
        return permission(on, facts.automation == PermissionState::denied, OnboardingStep::automation);
    case FirstOpenItem::agenda: return permission(on, facts.calendar == EventAccess::denied, OnboardingStep::calendar);
    // The same answer for both directions: the hooks are neither installed nor removed from this
    // switch.
    case FirstOpenItem::agents: return FirstOpenEffect::RefuseAndShowSessions{};
    case FirstOpenItem::tray: return FirstOpenEffect::SetTabVisible{IslandTab::tray, on};
    case FirstOpenItem::usage: return FirstOpenEffect::SetTabVisible{IslandTab::usage, on};
    case FirstOpenItem::notes:
        // ToggleWidget carries no target state, so it may be sent only when the state really
        // differs. With the widget already on, a flip to on would otherwise turn it off.
        if (on == facts.notesWidgetOn) return FirstOpenEffect::None{};
        return FirstOpenEffect::ToggleWidget{HomeWidget::notes};
    case FirstOpenItem::timer: return FirstOpenEffect::WriteModule{AppModule::timer, on};
    case FirstOpenItem::ask: return FirstOpenEffect::WriteModule{AppModule::ask, on};
    }
    return FirstOpenEffect::None{};
}

}  // namespace skerrow
