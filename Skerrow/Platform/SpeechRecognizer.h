#pragma once

#include "SkerrowKit/Features/Camera/VoiceDictation.h"

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The microphone and on-device speech recognition behind dictation. Every callback comes on the main thread.
class SpeechRecognizer {
public:
    struct Facts {
        bool exists = false;
        bool available = false;
        bool onDevice = false;
        VoiceDictation::Permission speech = VoiceDictation::Permission::notDetermined;
        VoiceDictation::Permission microphone = VoiceDictation::Permission::notDetermined;
    };
    enum class Begin { started, noMicrophone, failed };
    /// The whole transcript so far (none when only an end came), and whether it is the last of its attempt.
    using Results = std::function<void(int attempt, std::optional<std::string> text, bool final)>;

    virtual ~SpeechRecognizer() = default;

    /// For the language of this desktop.
    virtual Facts facts() const = 0;
    /// Asks for speech recognition and the microphone; `answered` runs whatever the answers.
    virtual void requestPermissions(std::function<void()> answered) = 0;
    /// Records the microphone into a recognition that never leaves the machine; results carry `attempt`.
    virtual Begin begin(int attempt, Results results) = 0;
    /// Stops recording but lets the recognition finish the utterance.
    virtual void endAudio() = 0;
    /// Stops recording and recognition; nothing more is delivered.
    virtual void cancel() = 0;
};

/// This desktop has no on-device speech recognition for the user's language: dictation says so and records
/// nothing.
class NoSpeechRecognizer : public SpeechRecognizer {
public:
    Facts facts() const override { return {}; }
    void requestPermissions(std::function<void()> answered) override { answered(); }
    Begin begin(int, Results) override { return Begin::failed; }
    void endAudio() override {}
    void cancel() override {}
};

}  // namespace skerrow
