/*
 * Carries out commands that arrive as parsed links. handle visits the variant and overload
 * resolution picks the matching carryOut, which passes the work to the island model, the timer,
 * the stay-awake service, the activities or the note store. The model's focus and hide hooks may
 * be unset, so they are tested before use. Only the note command looks at an outcome, and it
 * reports trouble to the log alone.
 */
#include "Skerrow/Island/IslandLinks.h"

#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Island/IslandModel.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"

#include <QLoggingCategory>

#include <variant>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(linksLog, "com.vardel.brimlet.links", QtInfoMsg)

}  // namespace

void IslandLinks::handle(const URLCommand& command)
{
    std::visit([this](const auto& c) { carryOut(c); }, command.value);
}

void IslandLinks::carryOut(const URLCommand::Open& open)
{
    // A link without a tab keeps the current one and asks for the keyboard; a link with a tab
    // opens the island without taking the keyboard.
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
    // Minutes become seconds from the service's own clock: 30 gives an end 1800 seconds ahead. No
    // minutes turns the mode off.
    m_stayAwake.setMode(awake.minutes ? StayAwakeMode::until(at + *awake.minutes * 60.0, 0) : StayAwakeMode::off());
}

void IslandLinks::carryOut(const URLCommand::Note& note)
{
    // A missing note reads as empty, so the first link makes the file; an unreadable one is never overwritten,
    // and a line another program writes meanwhile is kept: the text is appended to the note as it is on disk.
    bool whole = true;
    const auto outcome = QuickNoteStore::note(m_folders).update([&](const std::string& existing) {
        std::string appended = URLCommand::appendNote(existing, note.text);
        // Sizes are in bytes: 10 existing and 5 new need at least 15, and a shorter result means
        // the text was cut or left out. Each run of the callback sets the flag again, so it
        // describes the latest attempt.
        whole = appended.size() >= existing.size() + note.text.size();
        return appended;
    });
    switch (outcome) {
    case QuickNoteStore::Outcome::saved:
        if (!whole) {
            qCInfo(linksLog, "nota: a nota passaria de %zu caracteres; o texto do link entrou cortado ou ficou de fora",
                   URLCommand::noteTotalMaxLength);
        }
        return;
    case QuickNoteStore::Outcome::changedOutside:
        qCInfo(linksLog, "nota: outro programa regravou a nota %d vezes seguidas; o texto do link não entrou",
               QuickNoteStore::maxUpdateAttempts);
        return;
    case QuickNoteStore::Outcome::failed:
        qCInfo(linksLog, "nota: a nota não é texto UTF-8 ou não pôde ser gravada; o texto do link não entrou");
        return;
    }
}

void IslandLinks::carryOut(const URLCommand::Focus& focus)
{
    m_activities.focusChanged(focus.on, focus.name);
    m_activities.refresh();
}

void IslandLinks::carryOut(const URLCommand::Hide& hide)
{
    if (m_island.onManualHide) {
        // No minutes means hidden until shown, not a hide of zero length.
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
    // An empty value lifts the hide through the same hook that sets it.
    if (m_island.onManualHide) m_island.onManualHide(std::nullopt);
}

void IslandLinks::carryOut(const URLCommand::Toggle&)
{
    // Going through the other two commands keeps their pin and keyboard handling; the opening half
    // names no tab, so the current one stays.
    if (m_island.intent().expanded()) carryOut(URLCommand::Close{});
    else carryOut(URLCommand::Open{});
}

}  // namespace skerrow
