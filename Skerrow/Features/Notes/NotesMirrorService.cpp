/*
 * Passes note texts to a mirror engine and gives it its settings, clock and storage. The engine
 * exists only when the context has a `run`, and the calls check for it first. The first `schedule`
 * or `optionChanged` goes through `start`, which hooks the application's quit signal; `flush` does
 * not, so by itself it never arms the last send in `sendOnTerminate`.
 */
#include "Skerrow/Features/Notes/NotesMirrorService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace skerrow {

/// The note id and the error text, kept in the preferences.
class NotesMirrorService::Storage : public NotesMirrorStorage {
public:
    explicit Storage(Preferences& defaults) : m_preferences(defaults) {}

    std::optional<std::string> noteID() const override { return m_preferences.string(NotesMirror::noteIDKey); }
    void setNoteID(const std::string& id) override { m_preferences.set(NotesMirror::noteIDKey, id); }
    void setError(const std::optional<std::string>& text) override
    {
        // Removing a key that is not there writes nothing.
        if (text) m_preferences.set(NotesMirror::errorKey, *text);
        else m_preferences.remove(NotesMirror::errorKey);
    }

private:
    Preferences& m_preferences;
};

// The storage is built before the engine and declared before it, so it also outlives it: the
// engine is given a reference to it.
NotesMirrorService::NotesMirrorService(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_storage(std::make_unique<Storage>(m_context.defaults))
{
    if (!m_context.run) return;
    m_engine = std::make_unique<NotesMirrorEngine>(NotesMirrorEngine::Context{
        .run = m_context.run,
        .storage = *m_storage,
        .enabled = [this] { return enabled(); },
        .now = m_context.clock,
        .scheduler = m_context.scheduler,
    });
}

// Defined here because destroying the `unique_ptr` needs the complete `Storage`, which the header
// only declares.
NotesMirrorService::~NotesMirrorService() = default;

bool NotesMirrorService::enabled() const
{
    // A switch that was never set counts as off.
    return m_context.defaults.boolean(NotesMirror::defaultsKey).value_or(false);
}

void NotesMirrorService::checkInstalled(std::function<void(bool)> done)
{
    // `done` is dropped without a call when there is no engine or no `installed` function, so a
    // caller must not wait for it.
    if (m_engine && m_context.installed) m_context.installed(std::move(done));
}

void NotesMirrorService::start()
{
    // Repeated calls must stop here, or the quit signal would be connected again and the note sent
    // more than once.
    if (m_started || !m_engine) return;
    m_started = true;
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NotesMirrorService::sendOnTerminate);
}

void NotesMirrorService::schedule(const std::string& text)
{
    if (!m_engine) return;
    start();
    m_engine->schedule(text);
}

void NotesMirrorService::flush(const std::string& text)
{
    if (m_engine) m_engine->flush(text);
}

void NotesMirrorService::optionChanged()
{
    if (!m_engine) return;
    start();
    // A note that cannot be loaded is passed on as an empty text here, unlike at quit.
    m_engine->optionChanged(m_context.note.load().value_or(""));
}

void NotesMirrorService::sendOnTerminate()
{
    if (!m_engine || !m_started || !enabled()) return;
    // An unreadable note is not sent; a missing one is sent empty.
    const auto text = m_context.note.load();
    if (!text) return;
    m_engine->sendAtQuit(*text);
    const QDeadlineTimer deadline(static_cast<qint64>(quitWait * 1000));
    // Events have to be processed while waiting, since the main loop is ending and the engine's
    // answer could not arrive otherwise. The wait ends when the engine is idle or after 3 * 1000 =
    // 3000 ms.
    while (!m_engine->idle() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(deadline.remainingTime()));
}

}  // namespace skerrow
