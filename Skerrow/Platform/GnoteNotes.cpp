/*
 * Writes a text into a Gnote note through a chain of asynchronous bus calls, and tells whether
 * Gnote can be reached. With a URI, a write asks for the note's title and then sets the contents;
 * without one, or when the note proves gone, it creates a note under the first free title and
 * fills that. One shared Write passes from callback to callback with the text, the caller's
 * callback and the retries left. Errors are sorted out in call, so the steps themselves only see
 * real answers.
 */
#include "Skerrow/Platform/GnoteNotes.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace skerrow {
namespace {

// An answer without arguments gives an empty string too, so callers need one test for both: no
// such note, or a title already taken.
QString answerText(const QDBusMessage& reply) { return reply.arguments().value(0).toString(); }

/// What a started Gnote answers until its remote control is there.
bool notThereYet(const QDBusMessage& reply)
{
    // A service the bus does not know is not among these names, so a Gnote that cannot be started
    // fails the write at once.
    const QString name = reply.errorName();
    return name == QDBusError::errorString(QDBusError::UnknownObject) ||
           name == QDBusError::errorString(QDBusError::UnknownMethod) ||
           name == QDBusError::errorString(QDBusError::UnknownInterface);
}

int errorNumber(const QDBusMessage& reply)
{
    // Only a refusal by the bus is told apart; a timeout or a lost connection counts as a failed
    // send.
    return reply.errorName() == QDBusError::errorString(QDBusError::AccessDenied) ? NotesMirror::permissionDenied
                                                                                  : NotesMirror::sendFailed;
}

}  // namespace

struct GnoteNotes::Write {
    QString text;
    std::function<void(NotesRunResult)> done;
    // Shared by all the calls of one write, not renewed for each: 50 retries at 0.2 seconds make
    // about 10 seconds of waiting in all.
    int retries = startRetries;

    void fail(int code) { done({std::nullopt, code}); }
};

GnoteNotes::GnoteNotes(QDBusConnection bus, Scheduling& scheduler, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_scheduler(scheduler)
{
}

GnoteNotes* GnoteNotes::onDesktop(Scheduling& scheduler, QObject* parent)
{
    return new GnoteNotes(QDBusConnection::sessionBus(), scheduler, parent);
}

void GnoteNotes::write(const std::string& text, const std::optional<std::string>& uri,
                       std::function<void(NotesRunResult)> done)
{
    // Shared because each pending callback keeps a copy; it lives until the last of them is gone.
    auto write = std::make_shared<Write>(Write{QString::fromStdString(text), std::move(done)});
    if (!uri || uri->empty()) return create(write, 1);
    const QString note = QString::fromStdString(*uri);
    // Gnote names no title for a note it does not have, one the user deleted among them.
    call(write, QStringLiteral("GetNoteTitle"), {note}, [this, write, note](const QDBusMessage& reply) {
        const QString title = answerText(reply);
        if (title.isEmpty()) return create(write, 1);
        writeInto(write, note, title);
    });
}

void GnoteNotes::writeInto(const std::shared_ptr<Write>& write, const QString& uri, const QString& title)
{
    // The title is the one Gnote just gave, so a note the user renamed keeps its new name.
    const std::string note = NotesMirror::noteText(title.toStdString(), write->text.toStdString());
    call(write, QStringLiteral("SetNoteContents"), {uri, QString::fromStdString(note)},
         [this, write, uri](const QDBusMessage& reply) {
             // Deleted between the two calls.
             if (!reply.arguments().value(0).toBool()) return create(write, 1);
             // This can be another URI than the caller passed in, when the old note was gone, so
             // the caller has to keep the one answered.
             write->done({uri.toStdString(), std::nullopt});
         });
}

void GnoteNotes::create(const std::shared_ptr<Write>& write, int attempt)
{
    // Attempts count from 1, so titles 1 to 50 are tried and attempt 51 ends the write.
    if (attempt > maxTitles) return write->fail(NotesMirror::sendFailed);
    const QString title = QString::fromStdString(NotesMirror::newNoteTitle(attempt));
    // Gnote keeps titles unique: a title taken, by the user's own note or by ours whose URI was lost, makes nothing.
    call(write, QStringLiteral("CreateNamedNote"), {title}, [this, write, attempt, title](const QDBusMessage& reply) {
        const QString uri = answerText(reply);
        if (uri.isEmpty()) return create(write, attempt + 1);
        writeInto(write, uri, title);
    });
}

void GnoteNotes::call(const std::shared_ptr<Write>& write, const QString& method, const QVariantList& arguments,
                      Answer answer)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    ask(message, [this, write, method, arguments, answer](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ErrorMessage) return answer(reply);
        // The order matters: only a remote control not there yet uses up a retry. Starting from
        // 50, the first 50 such failures are tried again and the next one ends the write.
        if (!notThereYet(reply) || write->retries-- <= 0) return write->fail(errorNumber(reply));
        m_scheduler.schedule(startRetrySeconds, m_alive.guard([this, write, method, arguments, answer] {
            call(write, method, arguments, answer);
        }));
    });
}

void GnoteNotes::installed(std::function<void(bool)> done)
{
    const QString bus = QStringLiteral("org.freedesktop.DBus");
    const auto names = QDBusMessage::createMethodCall(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                                      QStringLiteral("ListActivatableNames"));
    // These questions go to the bus itself, not to Gnote, so they skip call and its retries and do
    // not start Gnote.
    ask(names, [this, bus, done](const QDBusMessage& reply) {
        if (reply.arguments().value(0).toStringList().contains(service)) return done(true);
        // Installed elsewhere than the bus looks, but running.
        auto owner = QDBusMessage::createMethodCall(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                                    QStringLiteral("NameHasOwner"));
        owner << service;
        ask(owner, [done](const QDBusMessage& answer) { done(answer.arguments().value(0).toBool()); });
    });
}

void GnoteNotes::ask(QDBusMessage message, Answer answer)
{
    const QDBusPendingCall call = m_bus.asyncCall(message, callMilliseconds);
    // Without a bus the call fails at once, and no watcher would tell it.
    if (call.isFinished()) {
        // Queued, so that the answer comes after ask has returned, as it does with a watcher, and
        // is dropped if this object is deleted first.
        QMetaObject::invokeMethod(
            this, [answer, reply = call.reply()] { answer(reply); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answer] {
        // Deleted later, as it is still sending its signal; its reply can be read until then.
        watcher->deleteLater();
        answer(watcher->reply());
    });
}

}  // namespace skerrow
