#pragma once

#include "SkerrowKit/Features/Calendar/NoteSchedule.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class CalendarService;

/// The quick-note card of the Home grid: edits "nota.txt", saving half a second after typing stops, and offers to
/// turn the note's first dated line into a calendar event or a reminder. The file is shared with the note link and
/// any editor: the card writes only its own edits, and only over the version it read; a text written by someone
/// else meanwhile is taken, with the card's edit put back on top, never overwritten.
class NoteCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the note card model.")

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// The note is longer than the card shows: only its start is shown, and the card neither edits nor writes it.
    Q_PROPERTY(bool partial READ partial NOTIFY textChanged)
    Q_PROPERTY(bool hasSchedule READ hasSchedule NOTIFY scheduleChanged)
    /// "title · date".
    Q_PROPERTY(QString preview READ preview NOTIFY scheduleChanged)
    /// The title alone and the date alone, for the compact card's panel.
    Q_PROPERTY(QString scheduleTitle READ scheduleTitle NOTIFY scheduleChanged)
    Q_PROPERTY(QString scheduleDate READ scheduleDate NOTIFY scheduleChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY scheduleChanged)
    Q_PROPERTY(bool noticeIsSuccess READ noticeIsSuccess NOTIFY scheduleChanged)
    /// A "created" notice: the buttons rest until the text changes.
    Q_PROPERTY(bool created READ created NOTIFY scheduleChanged)
    Q_PROPERTY(bool confirming READ confirming WRITE setConfirming NOTIFY scheduleChanged)

public:
    static constexpr double saveDelay = 0.5;
    /// The most of the note the card reads, lays out and edits; the links keep a note far shorter.
    static constexpr std::size_t maxShownBytes = 64 * 1024;
    static constexpr double scheduleDelay = 0.6;

    enum class Target { event, reminder };
    enum class Outcome { created, failed, denied };

    struct Context {
        QuickNoteStore store;
        Scheduling& scheduler;
        CalendarService& calendar;
        std::function<Date()> clock;
        std::string locale;
        std::function<void(bool)> requestKeyboard;
        std::function<void()> close;
        /// Hands the saved note on (to the mirror, where there is one).
        std::function<void(const std::string&)> saved = [](const std::string&) {};
        /// Hands on the note the card leaves with, to be sent at once.
        std::function<void(const std::string&)> left = [](const std::string&) {};
    };

    explicit NoteCardModel(Context context, QObject* parent = nullptr);

    QString text() const { return QString::fromStdString(m_text); }
    /// A user's edit; none while the note is shown only in part.
    void setText(const QString& text);
    bool partial() const { return m_partial; }
    bool hasSchedule() const { return m_schedule.has_value(); }
    QString preview() const;
    QString scheduleTitle() const;
    QString scheduleDate() const;
    QString notice() const;
    bool noticeIsSuccess() const { return m_notice && m_notice->first == Outcome::created; }
    bool created() const { return noticeIsSuccess(); }
    bool confirming() const { return m_confirming; }
    void setConfirming(bool open);

    /// The card came on screen: reads the note (a note written meanwhile is taken unless there is an unsaved edit).
    Q_INVOKABLE void appeared();
    /// The card left the screen: an unsaved edit is written now.
    Q_INVOKABLE void disappeared();
    /// The application quits: an unsaved edit is written now, before the mirror's last copy reads the note.
    void saveNow();
    /// Something in the note's folder changed: while the card is shown, a note written by someone else is taken
    /// at once (with an unsaved edit of the card's put back on top of it).
    void folderChanged();
    Q_INVOKABLE void createEvent() { create(Target::event); }
    Q_INVOKABLE void createReminder() { create(Target::reminder); }
    Q_INVOKABLE void requestKeyboard(bool wanted) { m_context.requestKeyboard(wanted); }
    Q_INVOKABLE void close() { m_context.close(); }

    /// The calendar's access changed: a creation waiting for it goes on or ends.
    void accessChanged();

signals:
    void textChanged();
    void scheduleChanged();

private:
    void create(Target target);
    void save();
    void refreshSchedule(double delay);
    void showText(std::string text);
    bool reload();
    bool keepEditOnLongNote();
    void scheduleSave();

    Context m_context;
    std::string m_text;
    /// The text as last read from or written to the file, and that version of the file.
    std::string m_baseline;
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_partial = false;
    bool m_shown = false;
    bool m_dirty = false;
    CancelAction m_pendingSave;
    CancelAction m_pendingSchedule;
    std::optional<NoteSchedule> m_schedule;
    std::optional<std::pair<Outcome, Target>> m_notice;
    std::optional<Target> m_waitingAccess;
    bool m_confirming = false;
    Liveness m_alive;
};

}  // namespace skerrow
