#pragma once

#include "SkerrowKit/Features/Notes/NotesMirror.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// What the mirror keeps across runs: the id of the mirrored note and the last error text.
class NotesMirrorStorage {
public:
    virtual ~NotesMirrorStorage() = default;
    virtual std::optional<std::string> noteID() const = 0;
    virtual void setNoteID(const std::string& id) = 0;
    /// Nothing removes the error.
    virtual void setError(const std::optional<std::string>& text) = 0;
};

/// Sends the quick note to the mirror: after a typing pause, one send at a time and in the order asked, never an
/// unchanged text again, and after a failure not for a minute, then once more by itself. Each send is handed the
/// note id stored when it starts, so the send before it has stored the one it made.
class NotesMirrorEngine {
public:
    /// Writes the text into the note of that id (a new note without one, or when it is gone) and answers once,
    /// later.
    using Runner = std::function<void(const std::string& text, const std::optional<std::string>& noteID,
                                      std::function<void(NotesRunResult)> done)>;

    struct Context {
        Runner run;
        NotesMirrorStorage& storage;
        std::function<bool()> enabled;
        std::function<Date()> now;
        Scheduling& scheduler;
    };

    explicit NotesMirrorEngine(Context context) : m_context(std::move(context)) {}

    /// Sends the text after a pause of `NotesMirror::debounce` with no newer text.
    void schedule(std::string text);
    /// Sends the text now, behind any send already queued.
    void flush(std::string text);
    /// The switch changed: forgets what was sent and the failure pause, removes the error text and, when on,
    /// sends the text now.
    void optionChanged(std::string currentText);
    /// The last send as the application quits, whatever was sent before. Sends still queued are dropped; a send
    /// already running is waited for, so the quit send reuses the note it made instead of making a second one.
    void sendAtQuit(std::string text);

    /// No send queued or running.
    bool idle() const { return !m_running && m_queued == 0 && !m_quitText; }
    /// Told each time the engine becomes idle.
    std::function<void()> onIdle;

private:
    void enqueue();
    void pump();
    void sendLatest();
    void sent(const std::string& text, const NotesRunResult& result);
    void scheduleRetry();
    void run(const std::string& text, std::function<void(NotesRunResult)> done);

    Context m_context;
    std::string m_latest;
    std::optional<std::string> m_lastSent;
    std::optional<Date> m_lastFailure;
    CancelAction m_debounce;
    CancelAction m_retry;
    int m_queued = 0;
    bool m_running = false;
    std::optional<std::string> m_quitText;
    Liveness m_alive;
};

}  // namespace skerrow
