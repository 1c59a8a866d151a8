#pragma once

#include "Skerrow/Platform/SpeechRecognizer.h"
#include "SkerrowKit/Features/Camera/VoiceSession.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

/// Dictation for one message field: records and recognises on the device (the user's own speech server), handing
/// every partial transcript to the field, and says why it cannot when it cannot.
class VoiceService : public QObject {
    Q_OBJECT

public:
    VoiceService(std::unique_ptr<SpeechRecognizer> recognizer, Scheduling& scheduler, QObject* parent = nullptr);
    ~VoiceService() override;

    bool listening() const { return m_listening; }
    const std::optional<std::string>& problem() const { return m_problem; }
    const VoiceSession& session() const { return m_session; }
    bool leavesThisComputer() const { return m_recognizer->leavesThisComputer(); }

    /// Begins an attempt whose transcripts go to `onText`; nothing while one is under way.
    void start(std::function<void(const std::string&)> onText);
    /// Ends the attempt; without `discard` the recogniser may still deliver for the grace period.
    void stop(bool discard);

signals:
    void changed();

private:
    VoiceDictation::Availability availability() const;
    void begin(std::int64_t token);
    void begun(std::int64_t token, int attempt, SpeechRecognizer::Begin begun);
    void result(int attempt, std::optional<std::string> text, bool final);
    void endAttempt(std::int64_t token);
    void teardown();
    void setListening(bool listening);
    void setProblem(std::optional<std::string> problem);

    std::unique_ptr<SpeechRecognizer> m_recognizer;
    Scheduling& m_scheduler;
    VoiceSession m_session;
    bool m_listening = false;
    std::optional<std::string> m_problem;
    std::function<void(const std::string&)> m_onText;
    /// The attempt whose results are still taken; 0 for none.
    int m_attempt = 0;
    int m_nextAttempt = 0;
    CancelAction m_drain;
    Liveness m_liveness;
};

}  // namespace skerrow
