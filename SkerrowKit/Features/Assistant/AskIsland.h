#pragma once

#include "SkerrowKit/Features/Assistant/QuickCalc.h"
#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The ask panel's rules that need neither the model nor the screen: limits, the question and its context, the
/// prompt, the phases of an answer and what the buttons may do. The panel is switched by the `ask` module, whose
/// row keeps the setting's key ("askIslandEnabled").
namespace AskIsland {

inline constexpr std::size_t maxQuestionCharacters = 600;
inline constexpr std::size_t maxContextCharacters = 2000;

/// The model's instructions for every question.
std::string_view instructions();

/// Copied text as it would be sent: trimmed, and only its first `maxContextCharacters` when longer.
struct Context {
    std::string text;
    bool wasCut = false;
    bool operator==(const Context&) const = default;
};

/// The state of the answer area.
struct Phase {
    enum class Kind { empty, loading, streaming, answer, failed };
    Kind kind = Kind::empty;
    /// The answer so far (streaming) or the finished answer.
    std::string text;
    TextAssist::Failure failure = TextAssist::Failure::other;

    static Phase empty() { return {Kind::empty, {}, TextAssist::Failure::other}; }
    static Phase loading() { return {Kind::loading, {}, TextAssist::Failure::other}; }
    static Phase streaming(std::string text) { return {Kind::streaming, std::move(text), TextAssist::Failure::other}; }
    static Phase answer(std::string text) { return {Kind::answer, std::move(text), TextAssist::Failure::other}; }
    static Phase failed(TextAssist::Failure failure) { return {Kind::failed, {}, failure}; }
    bool isInFlight() const { return kind == Kind::loading || kind == Kind::streaming; }
    bool operator==(const Phase&) const = default;
};

/// What can happen to an answer. A partial answer carries the whole text so far.
struct Event {
    enum class Kind { ask, partial, finished, failed, clear };
    Kind kind = Kind::ask;
    std::string text;
    TextAssist::Failure failure = TextAssist::Failure::other;

    static Event ask() { return {Kind::ask, {}, TextAssist::Failure::other}; }
    static Event partial(std::string text) { return {Kind::partial, std::move(text), TextAssist::Failure::other}; }
    static Event finished() { return {Kind::finished, {}, TextAssist::Failure::other}; }
    static Event failed(TextAssist::Failure failure) { return {Kind::failed, {}, failure}; }
    static Event clear() { return {Kind::clear, {}, TextAssist::Failure::other}; }
    bool operator==(const Event&) const = default;
};

inline bool isVisible(bool enabled) { return enabled; }
inline bool canUseModel(TextAssist::ModelState state) { return state == TextAssist::ModelState::available; }

/// Trimmed, then its first `maxQuestionCharacters`.
std::string question(std::string_view text);
/// The calculator's or the conversion's answer to the question, if it has one.
std::optional<QuickCalc::Outcome> quick(std::string_view text, const std::string& locale);
/// Nothing for no text or for white space only.
std::optional<Context> context(const std::optional<std::string>& copied);
/// Nothing for an empty question; with a context, its block comes first.
std::optional<std::string> prompt(std::string_view question, const std::optional<std::string>& copied);
/// Never while an answer is on its way, never for an empty question.
bool canAsk(std::string_view question, const Phase& phase);
Phase next(const Phase& phase, const Event& event);
/// The finished answer's text.
std::optional<std::string> copyable(const Phase& phase);
/// What "Copiar" copies: a local answer on screen wins over a finished model answer; nothing while one streams.
std::optional<std::string> copyable(const Phase& phase, const std::optional<QuickCalc::Outcome>& quick);
/// Only an empty panel with an empty question has nothing to clear.
bool canClear(const Phase& phase, std::string_view question);

}  // namespace AskIsland
}  // namespace skerrow
