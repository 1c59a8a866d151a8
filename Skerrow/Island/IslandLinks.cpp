#include "Skerrow/Island/IslandLinks.h"

#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Island/IslandModel.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"

#include <variant>

namespace skerrow {

void IslandLinks::handle(const URLCommand& command)
{
    std::visit([this](const auto& c) { carryOut(c); }, command.value);
}

void IslandLinks::carryOut(const URLCommand::Open& open)
{
    if (!open.tab) {
        m_island.intent().open();
        if (!m_island.concealed() && m_island.onKeyboardFocus) m_island.onKeyboardFocus(true);
        return;
    }
    m_island.setTab(m_island.tabLayout().resolve(*open.tab));
    m_island.intent().open();
}

void IslandLinks::carryOut(const URLCommand::TimerStart& start)
{
    if (m_island.modules().isEnabled(AppModule::timer)) m_timer.startFromURL(start.minutes);
}

void IslandLinks::carryOut(const URLCommand::Awake& awake)
{
    const Date at = m_stayAwake.currentTime();
    m_stayAwake.setMode(awake.minutes ? StayAwakeMode::until(at + *awake.minutes * 60.0, 0) : StayAwakeMode::off());
}

void IslandLinks::carryOut(const URLCommand::Note& note)
{
    // A missing note reads as empty, so the first link makes the file; an unreadable one is never overwritten.
    const QuickNoteStore store = QuickNoteStore::note(m_folders);
    const auto existing = store.load();
    if (!existing) return;
    store.save(URLCommand::appendNote(*existing, note.text));
}

void IslandLinks::carryOut(const URLCommand::Focus& focus)
{
    m_activities.focusChanged(focus.on, focus.name);
    m_activities.refresh();
}

void IslandLinks::carryOut(const URLCommand::Hide& hide)
{
    if (m_island.onManualHide) {
        m_island.onManualHide(hide.minutes ? ManualHide::minutes(*hide.minutes) : ManualHide::untilShown());
    }
}

void IslandLinks::carryOut(const URLCommand::TimerStop&) { m_timer.cancel(); }

void IslandLinks::carryOut(const URLCommand::Close&)
{
    m_island.intent().close();
    m_island.setPinned(false);
    if (m_island.onKeyboardFocus) m_island.onKeyboardFocus(false);
}

void IslandLinks::carryOut(const URLCommand::Show&)
{
    if (m_island.onManualHide) m_island.onManualHide(std::nullopt);
}

}  // namespace skerrow
