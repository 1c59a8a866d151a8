#pragma once

#include "SkerrowKit/Features/Notes/NotesBoard.h"
#include "SkerrowKit/Features/Notes/NotesStore.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The notes board behind its card: loads "notes.json" the first time the card shows, saves half a second after the
/// last edit, at once when the card goes away and when the application quits, and turns every load and save
/// result into one line of notice. After a damaged or unreadable file it never saves, so the file stays as found.
class NotesBoardModel : public QObject {
    Q_OBJECT

    /// "note" or "todos".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    /// Maps: id, text, done.
    Q_PROPERTY(QVariantList todos READ todos NOTIFY changed)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    Q_PROPERTY(QString openCountLabel READ openCountLabel NOTIFY changed)
    Q_PROPERTY(bool hasMarkdown READ hasMarkdown NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY noticeChanged)

public:
    static constexpr double saveDelay = 0.5;

    struct Context {
        NotesStore store;
        Scheduling& scheduler;
        /// Puts a text on the clipboard.
        std::function<void(const QString&)> copy;
        /// Asks where to save a file named so; nothing when the user cancelled.
        std::function<void(const std::string& name, std::function<void(std::optional<std::string>)>)> chooseFile;
        /// Lets the island take the keyboard (true) or gives it back.
        std::function<void(bool)> requestKeyboard;
        /// Closes the island (Escape in an input).
        std::function<void()> close;
    };

    explicit NotesBoardModel(Context context, QObject* parent = nullptr);

    const NotesBoard& board() const { return m_board; }
    QString mode() const;
    void setMode(const QString& mode);
    QString note() const { return QString::fromStdString(m_board.note); }
    void setNote(const QString& note);
    QVariantList todos() const;
    int openCount() const { return static_cast<int>(m_board.openCount()); }
    QString openCountLabel() const;
    bool hasMarkdown() const { return !m_board.markdown().empty(); }
    QString notice() const { return m_notice; }
    bool canSave() const { return m_canSave; }

    /// Loads the board the first time; later calls do nothing, even after a failed load.
    Q_INVOKABLE void loadIfNeeded();
    /// A to-do from the draft; false when nothing was added (a blank draft, a full list).
    Q_INVOKABLE bool addTodo(const QString& draft);
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void copyMarkdown();
    Q_INVOKABLE void saveMarkdown();
    /// The card left the screen: the pending save is written now.
    Q_INVOKABLE void disappeared() { saveNow(); }
    Q_INVOKABLE void requestKeyboard(bool wanted) { m_context.requestKeyboard(wanted); }
    Q_INVOKABLE void close() { m_context.close(); }
    /// The application quits: the same.
    void saveNow();

signals:
    void changed();
    void noticeChanged();

private:
    void edited();
    void write(const NotesBoard& board);
    void setNotice(std::optional<std::string> text);

    Context m_context;
    NotesBoard m_board;
    QString m_notice;
    bool m_canSave = false;
    bool m_loaded = false;
    /// An edit not written yet.
    bool m_edited = false;
    CancelAction m_pendingSave;
    Liveness m_alive;
};

}  // namespace skerrow
