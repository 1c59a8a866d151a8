#include "Skerrow/Home/Cards/NoteCardModel.h"

#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Calendar/DatePhrases.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

void cancel(CancelAction& action)
{
    if (action) action();
    action = nullptr;
}

const char* noticeText(NoteCardModel::Outcome outcome, NoteCardModel::Target target)
{
    const bool event = target == NoteCardModel::Target::event;
    switch (outcome) {
    case NoteCardModel::Outcome::created: return event ? "Evento criado" : "Lembrete criado";
    case NoteCardModel::Outcome::failed:
        return event ? "Não deu para criar o evento." : "Não deu para criar o lembrete.";
    // Access here is the calendar folder the user chooses, from the calendar card; events and reminders share it.
    case NoteCardModel::Outcome::denied:
        return event ? "Sem acesso ao Calendário. Escolha a pasta da agenda no cartão Calendário."
                     : "Sem acesso aos Lembretes. Escolha a pasta da agenda no cartão Calendário.";
    }
    return "";
}

/// The card's edit put back on a text someone else wrote: what they added after the text the card started from
/// follows the card's text, and anything else keeps both, theirs first.
std::string merged(const std::string& baseline, const std::string& mine, const std::string& theirs)
{
    if (mine == baseline) return theirs;
    if (theirs.starts_with(baseline)) return mine + theirs.substr(baseline.size());
    return theirs + (theirs.empty() || theirs.ends_with('\n') ? "" : "\n") + mine;
}

}  // namespace

NoteCardModel::NoteCardModel(Context context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

void NoteCardModel::appeared()
{
    m_shown = true;
    if (!reload()) return;
    refreshSchedule(0);
    if (m_dirty) scheduleSave();  // an edit left unsaved last time, now on top of the newer text
}

void NoteCardModel::disappeared()
{
    m_shown = false;
    cancel(m_pendingSave);
    if (!m_loaded) return;
    if (m_dirty) save();
    // A note shown in part is not the note: nothing of it is handed on.
    if (!m_partial) m_context.left(m_text);
}

void NoteCardModel::saveNow()
{
    cancel(m_pendingSave);
    if (m_loaded && m_dirty) save();
}

void NoteCardModel::folderChanged()
{
    if (!m_shown || !m_loaded) return;
    if (!reload()) return;
    refreshSchedule(scheduleDelay);
    if (m_dirty) scheduleSave();
}

bool NoteCardModel::reload()
{
    auto read = m_context.store.loadPart(maxShownBytes);
    if (!read) return false;  // not UTF-8 text: shown as it was, never written
    if (m_loaded && read->stamp == m_stamp) return false;
    if (!read->whole && m_dirty) {
        // An edit meets a note grown long meanwhile: it goes onto the note on disk, which is then shown in part.
        if (!keepEditOnLongNote()) return false;
        read = m_context.store.loadPart(maxShownBytes);
        if (!read) return false;
    }
    const std::string text = m_dirty ? merged(m_baseline, m_text, read->text) : read->text;
    m_baseline = read->text;
    m_stamp = read->stamp;
    m_loaded = true;
    const bool partialNow = !read->whole;
    if (partialNow != m_partial) {
        m_partial = partialNow;
        emit textChanged();
    }
    showText(text);
    return true;
}

bool NoteCardModel::keepEditOnLongNote()
{
    std::string written;
    const auto outcome = m_context.store.update([&](const std::string& theirs) {
        written = merged(m_baseline, m_text, theirs);
        return written;
    });
    if (outcome != QuickNoteStore::Outcome::saved) return false;
    m_dirty = false;
    m_context.saved(written);
    return true;
}

void NoteCardModel::setText(const QString& text)
{
    std::string edited = text.toStdString();
    if (edited == m_text) return;
    if (m_partial) {
        emit textChanged();  // the view goes back to the note's start
        return;
    }
    m_text = std::move(edited);
    emit textChanged();
    m_confirming = false;
    refreshSchedule(scheduleDelay);
    if (!m_loaded) return;
    m_dirty = true;
    scheduleSave();
}

void NoteCardModel::scheduleSave()
{
    cancel(m_pendingSave);
    m_pendingSave = m_context.scheduler.schedule(saveDelay, m_alive.guard([this] {
        m_pendingSave = nullptr;
        save();
    }));
}

void NoteCardModel::save()
{
    FileStamp written;
    switch (m_context.store.saveIfUnchanged(m_text, m_stamp, &written)) {
    case QuickNoteStore::Outcome::saved:
        m_baseline = m_text;
        m_stamp = written;
        m_dirty = false;
        m_context.saved(m_text);
        return;
    case QuickNoteStore::Outcome::changedOutside:
        // Someone wrote since the card read: their note is taken with the card's edit put back on top.
        if (reload() && m_dirty) save();
        return;
    case QuickNoteStore::Outcome::failed: return;  // kept in memory; the next edit or the card's leaving tries again
    }
}

void NoteCardModel::showText(std::string text)
{
    if (text == m_text) return;
    m_text = std::move(text);
    m_dirty = m_text != m_baseline;
    emit textChanged();
}

void NoteCardModel::refreshSchedule(double delay)
{
    cancel(m_pendingSchedule);
    if (m_notice) {
        m_notice.reset();
        emit scheduleChanged();
    }
    m_pendingSchedule = m_context.scheduler.schedule(delay, m_alive.guard([this] {
        m_pendingSchedule = nullptr;
        m_schedule = NoteSchedule::suggestion(m_text, DatePhrases::detection(m_context.clock(), Calendar::current()));
        emit scheduleChanged();
    }));
}

QString NoteCardModel::preview() const
{
    return m_schedule ? qtext(m_schedule->previewLine(Calendar::current(), m_context.locale)) : QString();
}

QString NoteCardModel::scheduleTitle() const { return m_schedule ? qtext(m_schedule->draft.title) : QString(); }

QString NoteCardModel::scheduleDate() const
{
    const QString line = preview();
    const QString dot = QString::fromUtf8(" \u00B7 ");
    const QString title = scheduleTitle() + dot;
    return line.startsWith(title) ? line.mid(title.size()) : QString();
}

QString NoteCardModel::notice() const
{
    return m_notice ? qtext(L(noticeText(m_notice->first, m_notice->second))) : QString();
}

void NoteCardModel::setConfirming(bool open)
{
    if (open == m_confirming) return;
    m_confirming = open;
    emit scheduleChanged();
}

void NoteCardModel::create(Target target)
{
    if (created() || !m_schedule) return;
    CalendarService& calendar = m_context.calendar;
    switch (calendar.access()) {
    case EventAccess::granted: {
        m_waitingAccess.reset();
        bool ok = false;
        const ReminderDraft& draft = m_schedule->draft;
        if (target == Target::reminder) {
            ok = calendar.createReminder(draft.title, draft.due, draft.hasTime);
        } else if (const auto times = m_schedule->eventTimes(Calendar::current())) {
            ok = calendar.create(draft.title, times->start, times->end, times->allDay);
        }
        m_notice = {ok ? Outcome::created : Outcome::failed, target};
        break;
    }
    case EventAccess::notDetermined:
        m_waitingAccess = target;
        calendar.requestAccess();
        return;
    case EventAccess::denied: m_notice = {Outcome::denied, target}; break;
    }
    emit scheduleChanged();
}

void NoteCardModel::accessChanged()
{
    if (!m_waitingAccess) return;
    const EventAccess access = m_context.calendar.access();
    if (access == EventAccess::granted) {
        create(*m_waitingAccess);
    } else if (access == EventAccess::denied) {
        m_notice = {Outcome::denied, *m_waitingAccess};
        m_waitingAccess.reset();
        emit scheduleChanged();
    }
}

}  // namespace skerrow
