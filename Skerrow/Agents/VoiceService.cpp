/*
 * Takes a dictation from the permission request through recording to the last transcript. start()
 * leads to begin() once permissions are answered, then begun() and result() hear from the
 * recogniser, and teardown() ends the run. The session's token spans the whole attempt, permission
 * wait included, while the attempt number marks one recogniser run, so late callbacks of either
 * kind are ignored.
 */
#include "Skerrow/Agents/VoiceService.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

VoiceService::VoiceService(std::unique_ptr<SpeechRecognizer> recognizer, Scheduling& scheduler, QObject* parent)
    : QObject(parent), m_recognizer(std::move(recognizer)), m_scheduler(scheduler)
{
}

VoiceService::~VoiceService() { teardown(); }

VoiceDictation::Availability VoiceService::availability() const
{
    const SpeechRecognizer::Facts facts = m_recognizer->facts();
    return VoiceDictation::availability(facts.exists, facts.available, facts.onDevice, facts.speech, facts.microphone);
}

void VoiceService::start(std::function<void(const std::string&)> onText)
{
    if (m_session.phase() != VoiceSession::Phase::idle) return;
    const auto decided = availability();
    setProblem(VoiceDictation::reason(decided));
    if (!VoiceDictation::canStart(decided)) return;
    const auto token = m_session.start();
    if (!token) return;
    // Must come before the new callback is stored: teardown() clears m_onText, and the transcripts
    // would be lost.
    teardown();
    m_onText = std::move(onText);
    m_recognizer->requestPermissions(m_liveness.guard([this, token = *token] { begin(token); }));
}

void VoiceService::begin(std::int64_t token)
{
    if (!m_session.begin(token)) return;
    // Asked again because the permission answers can have changed it; from here anything but ready
    // ends the attempt.
    const auto decided = availability();
    setProblem(VoiceDictation::reason(decided));
    if (decided != VoiceDictation::Availability::ready) {
        endAttempt(token);
        return;
    }
    // What an earlier attempt left stops first; its results are no longer taken.
    if (m_drain) m_drain();
    m_drain = nullptr;
    m_recognizer->cancel();
    const int attempt = ++m_nextAttempt;
    // Set before the recogniser begins, so that even an answer given during that call matches.
    // Numbers start at 1, as 0 means none.
    m_attempt = attempt;
    // The recogniser belongs to this service and is cancelled before it goes, so `this` outlives its answers.
    m_recognizer->begin(
        attempt,
        [this](int from, std::optional<std::string> text, bool final) { result(from, std::move(text), final); },
        [this, token, attempt](SpeechRecognizer::Begin outcome) { begun(token, attempt, outcome); });
}

void VoiceService::begun(std::int64_t token, int attempt, SpeechRecognizer::Begin outcome)
{
    // Stopped or replaced before its recording began: that attempt is over already.
    if (attempt != m_attempt || m_session.generation() != token || m_session.phase() != VoiceSession::Phase::listening)
        return;
    switch (outcome) {
    case SpeechRecognizer::Begin::started: setListening(true); return;
    case SpeechRecognizer::Begin::noMicrophone: setProblem(VoiceDictation::noMicrophoneReason()); break;
    case SpeechRecognizer::Begin::failed:
        setProblem(L("O reconhecimento de voz está indisponível agora. Tente de novo."));
        break;
    }
    endAttempt(token);
}

void VoiceService::result(int attempt, std::optional<std::string> text, bool final)
{
    // Results of an attempt torn down or replaced are dropped.
    if (attempt != m_attempt || m_attempt == 0) return;
    // Handed on before the final check, since teardown() drops the callback.
    if (text && m_onText) m_onText(*text);
    if (!final) return;
    if (m_session.phase() == VoiceSession::Phase::listening) {
        m_session.stop();
        setListening(false);
    }
    teardown();
}

void VoiceService::stop(bool discard)
{
    // Read before the session stops, as the choice below depends on it: a stop during the
    // permission wait has no utterance to finish and tears down at once.
    const VoiceSession::Phase phase = m_session.phase();
    m_session.stop();
    setListening(false);
    if (phase != VoiceSession::Phase::listening || discard) {
        teardown();
        return;
    }
    // Keep the text: the recogniser finishes the utterance within the grace period.
    m_recognizer->endAudio();
    if (m_drain) m_drain();
    // m_attempt and m_onText stay set meanwhile, so result() still takes the last text; a final
    // result arriving first cancels this timer through teardown().
    m_drain = m_scheduler.schedule(VoiceDictation::finalResultGrace, m_liveness.guard([this] {
        // Cleared first, so that teardown() does not cancel the timer that is just firing.
        m_drain = nullptr;
        teardown();
    }));
}

void VoiceService::endAttempt(std::int64_t token)
{
    m_session.fail(token);
    setListening(false);
    teardown();
}

void VoiceService::teardown()
{
    if (m_drain) m_drain();
    m_drain = nullptr;
    // Repeated calls skip this, as m_attempt is 0 after the first.
    if (m_attempt != 0) m_recognizer->cancel();
    m_attempt = 0;
    m_onText = nullptr;
}

void VoiceService::setListening(bool listening)
{
    if (listening == m_listening) return;
    m_listening = listening;
    emit changed();
}

void VoiceService::setProblem(std::optional<std::string> problem)
{
    if (problem == m_problem) return;
    m_problem = std::move(problem);
    emit changed();
}

}  // namespace skerrow
