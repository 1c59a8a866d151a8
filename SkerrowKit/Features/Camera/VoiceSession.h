#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// One dictation attempt at a time. Each start hands out a token; a stop or a newer start makes older tokens
/// stale, so late answers of an ended attempt do nothing.
class VoiceSession {
public:
    enum class Phase { idle, requesting, listening };

    Phase phase() const { return m_phase; }
    std::int64_t generation() const { return m_generation; }

    /// The new attempt's token; nothing while one is under way.
    std::optional<std::int64_t> start();
    /// From asking to listening, for the current token only.
    bool begin(std::int64_t token);
    void fail(std::int64_t token);
    void stop();

    bool operator==(const VoiceSession&) const = default;

private:
    Phase m_phase = Phase::idle;
    std::int64_t m_generation = 0;
};

/// Keeps the dictated part of a field's text apart from what the user typed, so that each refined transcript
/// replaces the one before it.
class DictationInsertion {
public:
    /// The field's new text with the transcript in place of the previous one.
    std::string apply(const std::string& text, const std::string& transcript);
    void reset() { m_inserted.clear(); }
    const std::string& inserted() const { return m_inserted; }

    bool operator==(const DictationInsertion&) const = default;

private:
    std::string m_inserted;
};

}  // namespace skerrow
