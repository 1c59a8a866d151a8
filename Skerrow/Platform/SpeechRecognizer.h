#pragma once

#include "SkerrowKit/Features/Camera/VoiceDictation.h"

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The microphone and the speech recognition behind dictation, which never leaves this computer unless the user
/// agreed. Every callback comes on the main thread.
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
    /// The recording goes to another computer, as the user agreed.
    virtual bool leavesThisComputer() const { return false; }
    /// Asks for speech recognition and the microphone; `answered` runs whatever the answers.
    virtual void requestPermissions(std::function<void()> answered) = 0;
    /// Records the microphone into a recognition; `begun` tells once, possibly later, whether the recording began.
    /// Results carry `attempt`.
    virtual void begin(int attempt, Results results, std::function<void(Begin)> begun) = 0;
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
    void begin(int, Results, std::function<void(Begin)> begun) override { begun(Begin::failed); }
    void endAudio() override {}
    void cancel() override {}
};

}  // namespace skerrow
