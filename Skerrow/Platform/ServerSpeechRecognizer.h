#pragma once

#include "Skerrow/Platform/SpeechRecognizer.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class LocalHttpExchange;
class LocalModelServer;
class PulseTap;

/// Dictation on the user's own speech server (`SpeechTranscription`): the sound server's microphone recorded at
/// 16 kHz in one channel, the recording so far sent again every so often while the user speaks for a partial
/// transcript, and once more when they stop for the final one. The recogniser exists and is available when the
/// server answers and lists a transcription model; it is on the device when the server is on this computer or the
/// user let the audio leave it. Linux asks no permission for speech or the microphone. The recording lives in
/// memory for one attempt only, and nothing of it or of a transcript is logged or written anywhere.
class ServerSpeechRecognizer : public QObject, public SpeechRecognizer {
public:
    struct Context {
        /// The server of dictation's settings, asked what it serves before every attempt.
        LocalModelServer& server;
        Scheduling& scheduler;
        /// The desktop's language as ISO 639-1 ("pt"), or empty to let the server tell.
        std::string language;
    };

    /// The sound server has this long to start recording.
    static constexpr double startSeconds = 5;

    explicit ServerSpeechRecognizer(Context context, QObject* parent = nullptr);
    /// The desktop's language for the server ("pt"); empty under the C locale.
    static std::string desktopLanguage();
    ~ServerSpeechRecognizer() override;

    Facts facts() const override;
    bool leavesThisComputer() const override;
    /// Asks the server afresh what it serves.
    void requestPermissions(std::function<void()> answered) override;
    void begin(int attempt, Results results, std::function<void(Begin)> begun) override;
    void endAudio() override;
    void cancel() override;

private:
    void heard(int attempt, std::vector<std::int16_t> samples);
    void tapFailed(int attempt, bool noMicrophone);
    void paceAfter(double seconds);
    void send(bool final);
    void answered(int attempt, bool final, std::optional<std::string> transcript);
    double recordedSeconds() const;
    void stopRecording();

    Context m_context;
    /// The last answer of the server stands for its state this long after it came.
    bool m_known = false;
    CancelAction m_staleness;
    std::function<void()> m_answered;

    int m_attempt = 0;
    Results m_results;
    std::function<void(Begin)> m_begun;
    std::unique_ptr<PulseTap> m_tap;
    std::vector<std::int16_t> m_recording;
    /// The seconds of the recording the last request carried.
    double m_sent = 0;
    QPointer<LocalHttpExchange> m_request;
    CancelAction m_pace;
    CancelAction m_startLimit;
    Liveness m_alive;
};

}  // namespace skerrow
