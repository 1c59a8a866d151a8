#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// Whether dictation can start here, and the sentence that says why not.
namespace VoiceDictation {

/// How long a stop that keeps the text waits for the recogniser's final result.
inline constexpr double finalResultGrace = 1.5;
std::string noMicrophoneReason();

enum class Permission { granted, notDetermined, denied, restricted };
enum class Availability {
    ready,
    needsPermission,
    unsupportedLanguage,
    noOnDeviceRecognition,
    speechDenied,
    microphoneDenied,
    restricted,
    recognizerBusy,
};

/// The first rule that matches: the language and on-device checks before any permission, a restriction before a
/// denial, a busy recogniser before a permission still to ask.
Availability availability(bool recognizerExists, bool recognizerAvailable, bool onDeviceSupported, Permission speech,
                          Permission microphone);
bool canStart(Availability availability);
/// Nothing for `ready` and `needsPermission`.
std::optional<std::string> reason(Availability availability);

/// The transcript after the base text, one space between them unless the base ends in a space or a line end.
std::string merged(const std::string& base, const std::string& transcript);
bool inputUsable(double sampleRate, std::uint32_t channelCount);

}  // namespace VoiceDictation
}  // namespace skerrow
