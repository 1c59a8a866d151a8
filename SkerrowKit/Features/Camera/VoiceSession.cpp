/*
 * Guards dictation attempts with a phase and a counter, and swaps each new transcript for the last
 * one in the field's text.
 */
#include "SkerrowKit/Features/Camera/VoiceSession.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

std::optional<std::int64_t> VoiceSession::start()
{
    if (m_phase != Phase::idle) return std::nullopt;
    ++m_generation;
    m_phase = Phase::requesting;
    return m_generation;
}

bool VoiceSession::begin(std::int64_t token)
{
    if (m_phase != Phase::requesting || token != m_generation) return false;
    m_phase = Phase::listening;
    return true;
}

void VoiceSession::fail(std::int64_t token)
{
    // The counter stays put, but begin still refuses this token because the phase is no longer
    // requesting.
    if (token == m_generation && m_phase != Phase::idle) m_phase = Phase::idle;
}

void VoiceSession::stop()
{
    ++m_generation;
    m_phase = Phase::idle;
}

std::string DictationInsertion::apply(const std::string& text, const std::string& transcript)
{
    const std::string words = TextUnits::trimmed(transcript);
    std::string prefix = text;
    std::string suffix;
    if (!m_inserted.empty()) {
        // The last match is replaced; if edits broke up the dictated words, none is found and the
        // transcript goes at the end.
        if (const auto at = text.rfind(m_inserted); at != std::string::npos) {
            prefix = text.substr(0, at);
            suffix = text.substr(at + m_inserted.size());
        }
    }
    if (words.empty()) {
        m_inserted.clear();
        return prefix + suffix;
    }
    const bool separate = !prefix.empty() && prefix.back() != ' ' && prefix.back() != '\n';
    // The separating space is part of the insertion, so it is replaced along with the words.
    m_inserted = (separate ? " " : "") + words;
    return prefix + m_inserted + suffix;
}

}  // namespace skerrow
