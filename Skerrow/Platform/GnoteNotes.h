#pragma once

#include "SkerrowKit/Features/Notes/NotesMirror.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDBusMessage;

namespace skerrow {

/// Gnote's notes over its remote control on the session bus, which starts Gnote when it is installed and not
/// running. Every call is asynchronous and answers on the thread that made this; a note is named by its URI
/// ("note://gnote/…"). Gnote keeps a note's title apart from its text: a note is written with its title as the
/// first line, so that the two never part.
class GnoteNotes : public QObject {
public:
    static inline const QString service = QStringLiteral("org.gnome.Gnote");
    static inline const QString path = QStringLiteral("/org/gnome/Gnote/RemoteControl");
    static inline const QString interface = QStringLiteral("org.gnome.Gnote.RemoteControl");
    /// A call unanswered this long fails: Gnote is not answering.
    static constexpr int callMilliseconds = 10000;
    /// Started by the bus, Gnote owns its name before its remote control is there: a call that finds no remote
    /// control is tried again this often, this many times in one write.
    static constexpr double startRetrySeconds = 0.2;
    static constexpr int startRetries = 50;
    /// Titles tried for a new note before giving up, when the user's own notes hold every one before.
    static constexpr int maxTitles = 50;

    GnoteNotes(QDBusConnection bus, Scheduling& scheduler, QObject* parent = nullptr);
    /// Over the session bus.
    static GnoteNotes* onDesktop(Scheduling& scheduler, QObject* parent);

    /// Writes the text into the note of that URI under its own title, or into a new note (the first free of
    /// "Skerrow", "Skerrow (2)", …) without a URI or when that note is gone. Answers the note's URI, or
    /// `NotesMirror::permissionDenied` when the bus refused us and `NotesMirror::sendFailed` for anything else.
    void write(const std::string& text, const std::optional<std::string>& uri,
               std::function<void(NotesRunResult)> done);
    /// Whether Gnote runs, or the bus can start it.
    void installed(std::function<void(bool)> done);

private:
    struct Write;
    using Answer = std::function<void(const QDBusMessage&)>;

    /// One method of the remote control, its answer to `answer`; a call that fails for good ends the write.
    void call(const std::shared_ptr<Write>& write, const QString& method, const QVariantList& arguments, Answer answer);
    void writeInto(const std::shared_ptr<Write>& write, const QString& uri, const QString& title);
    void create(const std::shared_ptr<Write>& write, int attempt);
    void ask(QDBusMessage message, Answer answer);

    QDBusConnection m_bus;
    Scheduling& m_scheduler;
    Liveness m_alive;
};

}  // namespace skerrow
