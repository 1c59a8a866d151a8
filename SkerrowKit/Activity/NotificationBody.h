#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// A notification body that announces a voice message.
struct VoiceNote {
    /// Seconds; nothing when the body names no length.
    std::optional<double> duration;

    /// "m:ss" of the whole seconds; nothing without a duration.
    std::optional<std::string> durationText() const;

    bool operator==(const VoiceNote&) const = default;
};

/// Reading the body of a mirrored notification.
namespace NotificationBody {

/// Characters of one line of the notification card.
inline constexpr int charsPerLine = 42;

/// Recognises "Mensagem de voz (1:05)", "Audio", "🎤" and the like, in any letter case.
std::optional<VoiceNote> voice(std::string_view body);

}  // namespace NotificationBody
}  // namespace skerrow
