#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace skerrow {

/// The on-device text actions: what they are called, how long a text must be for each, and what a request sends.
namespace TextAssist {

enum class Action { summarize, rephrase, shorten, natural, grammar, translate };
inline constexpr std::array allActions = {Action::summarize, Action::rephrase, Action::shorten,
                                          Action::natural,   Action::grammar,  Action::translate};
/// Offered on a copied text.
inline constexpr std::array clipboardActions = {Action::summarize, Action::rephrase};
/// Offered in editable text fields.
inline constexpr std::array fieldActions = {Action::shorten, Action::natural, Action::grammar, Action::translate};
/// Offered in the teleprompter's script editor.
inline constexpr std::array scriptActions = {Action::shorten, Action::natural, Action::translate};

std::string_view rawValue(Action action);
/// Only the six raw values name an action.
std::optional<Action> action(std::string_view rawValue);
/// The Portuguese title, also its localisation key.
std::string_view key(Action action);
std::string title(Action action);
std::string_view symbol(Action action);
/// Characters after trimming.
std::size_t minCharacters(Action action);
inline constexpr std::size_t minSummarize = 200, minRephrase = 20, minShorten = 40, minRewrite = 8, minTranslate = 2;

/// The most characters of a text ever sent to the model.
inline constexpr std::size_t maxCharacters = 3000;

enum class ModelState { available, unsupported, appleIntelligenceOff, modelNotReady };

/// Shown and pressable, not shown, or shown greyed out with a hint.
struct Hidden {
    bool operator==(const Hidden&) const = default;
};
struct Enabled {
    bool operator==(const Enabled&) const = default;
};
struct Disabled {
    std::string hint;
    bool operator==(const Disabled&) const = default;
};
using Visibility = std::variant<Hidden, Enabled, Disabled>;

enum class Failure { guardrail, unsupportedLanguage, contextExceeded, other };
std::string_view key(Failure failure);
std::string message(Failure failure);
/// The case's own name, as the log writes it.
std::string_view name(Failure failure);

/// How a model request can end without an answer: the model's generation errors, an error of another kind, the
/// request cancelled, or no model to ask.
enum class ModelError {
    contextExceeded,
    guardrail,
    unsupportedLanguage,
    refusal,
    otherGeneration,
    otherType,
    cancelled,
    unavailable
};
/// A refusal counts as a guardrail; everything that is no generation error of a known kind is `other`.
Failure failure(ModelError error);
/// The error log's line for it; nothing where no request was made.
std::optional<std::string> logLine(ModelError error);

struct Clipped {
    std::string text;
    bool wasCut = false;
};
/// The text trimmed, and only its first `maxCharacters` characters when it is longer.
Clipped clipped(std::string_view text);

/// The system instructions given with every text action.
std::string_view instructions();
/// The language a translation goes into.
enum class Language { english, portuguese };
/// Its Portuguese name in the translation prompt.
std::string_view promptName(Language language);
/// A Portuguese text goes into English, any other (or one whose language is not known) into Portuguese.
/// `dominantLanguage` is the ISO 639 code a recogniser named for the clipped text.
Language translationTarget(const std::optional<std::string>& dominantLanguage);
/// The request for an action on a text: its template, then the clipped text.
std::string prompt(Action action, std::string_view text, Language target = Language::portuguese);

/// How an action is offered on a copied item: `copiedText` is the text of a text item, nothing for any other kind.
/// A text too short hides the action before the model's state is looked at.
Visibility visibility(Action action, const std::optional<std::string>& copiedText, ModelState model);
/// How an action is offered for a field's current text. A model switched off or still being prepared greys the
/// action out whatever the text; a text too short greys it out with its own hint.
Visibility fieldVisibility(Action action, std::string_view text, ModelState model);

/// A field's new text once the user takes a result: the result alone, or when only the beginning was sent, the
/// result followed by the part of the text the model never saw.
std::string replacing(std::string_view text, std::string_view result, bool cut);

/// What happens to the clipboard preview while a text action may be running.
enum class PreviewEvent { start, itemChanged, close };
/// Only a start leaves the preview's action active.
bool previewActive(PreviewEvent event, bool wasActive);

}  // namespace TextAssist
}  // namespace skerrow
