// The "brimlet:" links, carried out by the island model through its services.
#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"

#include <variant>

namespace skerrow {

// The overload of `carryOut` is picked at compile time from the variant's type, so a new kind of
// command needs its own overload before this builds.
void IslandModel::handle(const URLCommand& command)
{
    std::visit([this](const auto& c) { carryOut(c); }, command.value);
}

void IslandModel::carryOut(const URLCommand::Open& open)
{
    // Without a tab the island opens as it stands and asks for the keyboard, unless it is
    // concealed. With a tab, the layout resolves it first, and the keyboard is not asked for.
    if (!open.tab) {
        m_intent->open();
        if (!m_concealed && onKeyboardFocus) onKeyboardFocus(true);
        return;
    }
    setTab(m_tabLayout.resolve(*open.tab));
    m_intent->open();
}

void IslandModel::carryOut(const URLCommand::TimerStart& start)
{
    if (m_modules.isEnabled(AppModule::timer)) m_timer->startFromURL(start.minutes);
}

void IslandModel::carryOut(const URLCommand::Awake& awake)
{
    const Date at = m_stayAwake->currentTime();
    // Minutes become seconds from the service's own clock: 30 gives an end 1800 seconds after
    // `at`. A link without minutes turns the mode off.
    m_stayAwake->setMode(awake.minutes ? StayAwakeMode::until(at + *awake.minutes * 60.0, 0) : StayAwakeMode::off());
}

void IslandModel::carryOut(const URLCommand::Note& note)
{
    // A missing note reads as empty, so the first link makes the file; an unreadable one is never overwritten.
    const QuickNoteStore store = QuickNoteStore::note(m_folders);
    const auto existing = store.load();
    if (!existing) return;
    store.save(URLCommand::appendNote(*existing, note.text));
}

void IslandModel::carryOut(const URLCommand::Focus& focus)
{
    focusChanged(focus.on, focus.name);
    refreshActivities();
}

void IslandModel::carryOut(const URLCommand::Hide& hide)
{
    // Shares its callback with the show link: a length or "until shown" hides the island, and an
    // empty value from `Show` ends the hiding.
    if (onManualHide) onManualHide(hide.minutes ? ManualHide::minutes(*hide.minutes) : ManualHide::untilShown());
}

void IslandModel::carryOut(const URLCommand::TimerStop&) { m_timer->cancel(); }

void IslandModel::carryOut(const URLCommand::Close&)
{
    m_intent->close();
    setPinned(false);
    if (onKeyboardFocus) onKeyboardFocus(false);
}

void IslandModel::carryOut(const URLCommand::Show&)
{
    if (onManualHide) onManualHide(std::nullopt);
}

}  // namespace skerrow
