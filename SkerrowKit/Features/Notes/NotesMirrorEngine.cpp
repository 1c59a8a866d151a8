/*
 * Turns edits of the note into sends that never overlap. Edits, the switch and the retry timer
 * store or reuse m_latest and raise m_queued; pump takes one request at a time while m_running is
 * false, and each answer clears that flag and pumps again. A request carries no text, so it sends
 * what m_latest holds when it starts. A quit text goes ahead of the queue.
 */
#include "SkerrowKit/Features/Notes/NotesMirrorEngine.h"

namespace skerrow {
namespace {

void cancel(CancelAction& action)
{
    if (action) action();
    action = nullptr;
}

}  // namespace

void NotesMirrorEngine::schedule(std::string text)
{
    m_latest = std::move(text);
    cancel(m_debounce);
    m_debounce = m_context.scheduler.schedule(NotesMirror::debounce, m_alive.guard([this] {
        m_debounce = nullptr;
        enqueue();
    }));
}

void NotesMirrorEngine::flush(std::string text)
{
    m_latest = std::move(text);
    cancel(m_debounce);
    enqueue();
}

void NotesMirrorEngine::optionChanged(std::string currentText)
{
    m_lastFailure.reset();
    // With no last text to compare, shouldSend lets the same text through again when the switch
    // comes back on.
    m_lastSent.reset();
    cancel(m_retry);
    cancel(m_debounce);
    m_context.storage.setError(std::nullopt);
    m_latest = std::move(currentText);
    if (m_context.enabled()) enqueue();
}

void NotesMirrorEngine::sendAtQuit(std::string text)
{
    if (!m_context.enabled()) return;
    cancel(m_retry);
    cancel(m_debounce);
    m_queued = 0;
    m_quitText = std::move(text);
    pump();
}

void NotesMirrorEngine::enqueue()
{
    ++m_queued;
    pump();
}

void NotesMirrorEngine::pump()
{
    while (!m_running) {
        if (m_quitText) {
            m_running = true;
            // This send skips shouldSend, so an unchanged text or a recent failure does not hold
            // it back, and its own failure starts no retry.
            run(*m_quitText, [this](const NotesRunResult& result) {
                if (!result.errorCode && result.id) m_context.storage.setNoteID(*result.id);
                m_quitText.reset();
                m_running = false;
                pump();
            });
            return;
        }
        if (m_queued == 0) {
            if (onIdle) onIdle();
            return;
        }
        --m_queued;
        // When shouldSend refuses, m_running stays false and the loop goes on to the next request
        // or to idle.
        sendLatest();
    }
}

void NotesMirrorEngine::sendLatest()
{
    const std::string text = m_latest;
    if (!NotesMirror::shouldSend(m_context.enabled(), text, m_lastSent, m_context.storage.noteID().has_value(),
                                 m_lastFailure, m_context.now()))
        return;
    m_running = true;
    run(text, [this, text](const NotesRunResult& result) {
        sent(text, result);
        m_running = false;
        pump();
    });
}

void NotesMirrorEngine::run(const std::string& text, std::function<void(NotesRunResult)> done)
{
    // The answer always comes on a later turn, so a runner that answers at once cannot re-enter the pump.
    m_context.run(text, m_context.storage.noteID(), [this, done = std::move(done)](NotesRunResult result) {
        m_context.scheduler.schedule(0, m_alive.guard([done, result] { done(result); }));
    });
}

void NotesMirrorEngine::sent(const std::string& text, const NotesRunResult& result)
{
    if (result.id) m_context.storage.setNoteID(*result.id);
    if (!result.errorCode) {
        m_lastFailure.reset();
        // Keeps the text this send carried, since m_latest may have changed meanwhile and must
        // still count as unsent.
        m_lastSent = text;
        m_context.storage.setError(std::nullopt);
        return;
    }
    m_lastFailure = m_context.now();
    if (m_context.enabled()) m_context.storage.setError(NotesMirror::errorMessage(*result.errorCode));
    scheduleRetry();
}

void NotesMirrorEngine::scheduleRetry()
{
    cancel(m_retry);
    m_retry = m_context.scheduler.schedule(NotesMirror::retryAfter, m_alive.guard([this] {
        m_retry = nullptr;
        // Without this, a clock showing slightly under 60 seconds since the failure would make
        // shouldSend refuse the retry.
        m_lastFailure.reset();
        enqueue();
    }));
}

}  // namespace skerrow
