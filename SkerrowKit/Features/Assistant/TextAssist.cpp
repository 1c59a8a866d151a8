/*
 * Holds the rules for the assistant's text actions: their names and labels, when each is offered,
 * the prompt sent to the model, and how errors are reported. An action first passes visibility()
 * or fieldVisibility(), then prompt() joins its request with the clipped text, and replacing()
 * puts a result back into a field. clipped() is the shared piece: prompt() and replacing() must
 * cut at the same place, or text would be lost or doubled. Nothing here calls the model or keeps
 * state.
 */
#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::TextAssist {

// A stable identifier, which action() turns back into the value. The switch has no default, so
// compilers can warn when a new action lacks a case; the last return serves values outside the
// enum.
std::string_view rawValue(Action action)
{
    switch (action) {
    case Action::summarize: return "summarize";
    case Action::rephrase: return "rephrase";
    case Action::shorten: return "shorten";
    case Action::natural: return "natural";
    case Action::grammar: return "grammar";
    case Action::translate: return "translate";
    }
    return "summarize";
}

std::optional<Action> action(std::string_view rawValue)
{
    for (const Action candidate : allActions) {
        // The qualified name is needed because the parameter hides the function.
        if (TextAssist::rawValue(candidate) == rawValue) return candidate;
    }
    return std::nullopt;
}

// The Portuguese label doubles as the key that title() looks up, so changing its wording here also
// means changing the translations.
std::string_view key(Action action)
{
    switch (action) {
    case Action::summarize: return "Resumir";
    case Action::rephrase: return "Reformular";
    case Action::shorten: return "Encurtar";
    case Action::natural: return "Mais natural";
    case Action::grammar: return "Corrigir";
    case Action::translate: return "Traduzir";
    }
    return "Resumir";
}

std::string title(Action action) { return L(key(action)); }

std::string_view symbol(Action action)
{
    switch (action) {
    case Action::summarize: return "text.append";
    case Action::rephrase: return "arrow.triangle.2.circlepath";
    case Action::shorten: return "arrow.down.right.and.arrow.up.left";
    case Action::natural: return "text.bubble";
    case Action::grammar: return "checkmark.seal";
    case Action::translate: return "globe";
    }
    return "text.append";
}

// Compared with the trimmed text's length. Callers subtract 1 to ask for "fewer than", so no
// action may have a minimum of 0, which would wrap around.
std::size_t minCharacters(Action action)
{
    switch (action) {
    case Action::summarize: return 200;
    case Action::rephrase: return 20;
    case Action::shorten: return 40;
    case Action::natural:
    case Action::grammar: return 8;
    case Action::translate: return 2;
    }
    return 200;
}

std::string_view key(Failure failure)
{
    switch (failure) {
    case Failure::guardrail: return "O modelo recusou este texto por segurança.";
    case Failure::unsupportedLanguage: return "O modelo não entende o idioma deste texto.";
    case Failure::contextExceeded: return "O texto é longo demais para o modelo.";
    case Failure::other: return "Não deu para gerar o texto.";
    }
    return "Não deu para gerar o texto.";
}

std::string message(Failure failure) { return L(key(failure)); }

// For log lines, so it is not translated, unlike the text from key().
std::string_view name(Failure failure)
{
    switch (failure) {
    case Failure::guardrail: return "guardrail";
    case Failure::unsupportedLanguage: return "unsupportedLanguage";
    case Failure::contextExceeded: return "contextExceeded";
    case Failure::other: return "other";
    }
    return "other";
}

// A refusal by the model and a stop by its guardrail look the same to the user. The default takes
// in the remaining errors, cancellation and unavailability among them.
Failure failure(ModelError error)
{
    switch (error) {
    case ModelError::contextExceeded: return Failure::contextExceeded;
    case ModelError::guardrail:
    case ModelError::refusal: return Failure::guardrail;
    case ModelError::unsupportedLanguage: return Failure::unsupportedLanguage;
    default: return Failure::other;
    }
}

// Names only the kind of error and takes no text, so what the user copied can't end up in the log.
// An unavailable model gives no line at all.
std::optional<std::string> logLine(ModelError error)
{
    switch (error) {
    case ModelError::contextExceeded:
    case ModelError::guardrail:
    case ModelError::refusal:
    case ModelError::unsupportedLanguage:
    case ModelError::otherGeneration: return "geração falhou: " + std::string(name(failure(error)));
    case ModelError::otherType:
    case ModelError::cancelled: return std::string("geração falhou: erro de outro tipo");
    case ModelError::unavailable: return std::nullopt;
    }
    return std::nullopt;
}

// In Portuguese because it is set into the Portuguese request of prompt().
std::string_view promptName(Language language)
{
    return language == Language::english ? "inglês" : "português do Brasil";
}

// Portuguese goes to English, everything else to Portuguese, including an unknown language. The
// match is exact, so the caller must pass "pt" without a region.
Language translationTarget(const std::optional<std::string>& dominantLanguage)
{
    return dominantLanguage == "pt" ? Language::english : Language::portuguese;
}

Clipped clipped(std::string_view text)
{
    // Trimmed before counting, so that white space around the text doesn't use up the limit. The
    // flag tells the caller that the model sees only the beginning, which replacing() needs to
    // know.
    std::string trimmed = TextUnits::trimmed(text);
    if (TextUnits::hasAtMostCharacters(trimmed, maxCharacters)) return {std::move(trimmed), false};
    return {TextUnits::prefixCharacters(trimmed, maxCharacters), true};
}

std::string_view instructions()
{
    return "Você ajuda a trabalhar com textos copiados. Responda apenas com o texto pedido, sem introdução, sem "
           "comentários e sem aspas. Mantenha o idioma do texto original e não invente fatos, exceto quando o "
           "pedido for traduzir: então responda no idioma pedido.";
}

// `target` matters only for a translation. The whole text may be passed, since it is clipped here.
std::string prompt(Action action, std::string_view text, Language target)
{
    constexpr std::string_view block = "\n\nTEXTO:\n";
    std::string request;
    switch (action) {
    case Action::summarize: request = "Resuma o texto abaixo de forma curta e fiel, em poucas frases."; break;
    case Action::rephrase:
        request = "Reescreva o texto abaixo com outras palavras, mais claro e natural, mantendo o sentido e o tom.";
        break;
    case Action::shorten:
        request = "Encurte o texto abaixo para cerca de metade do tamanho, mantendo as ideias principais, o idioma e "
                  "o tom.";
        break;
    case Action::natural:
        request = "Reescreva o texto abaixo para soar natural, como uma pessoa falaria, sem mudar o sentido nem o "
                  "idioma.";
        break;
    case Action::grammar:
        request = "Corrija somente erros de gramática, ortografia e pontuação do texto abaixo. Não mude as palavras "
                  "além do necessário nem o idioma.";
        break;
    case Action::translate:
        // The general instructions ask to keep the original language but make an exception for
        // translations, which this sentence relies on by naming the language.
        request = std::string("Traduza o texto abaixo para ") + std::string(promptName(target)) +
                  ", mantendo o sentido e o tom.";
        break;
    }
    return request + std::string(block) + clipped(text).text;
}

Visibility visibility(Action action, const std::optional<std::string>& copiedText, ModelState model)
{
    if (!copiedText || copiedText->empty()) return Hidden{};
    // With a minimum of 20, at most 19 characters hide the action. The text is checked before the
    // model, so a short text hides it even when the model is switched off.
    if (TextUnits::hasAtMostCharacters(TextUnits::trimmed(*copiedText), minCharacters(action) - 1)) return Hidden{};
    switch (model) {
    case ModelState::available: return Enabled{};
    case ModelState::unsupported: return Hidden{};
    case ModelState::appleIntelligenceOff: return Disabled{L("O modelo local está desligado.")};
    case ModelState::modelNotReady: return Disabled{L("O modelo local ainda está sendo preparado.")};
    }
    return Hidden{};
}

// Unlike visibility(), looks at the model first and disables the action for a short text instead
// of hiding it, as the user can still write more.
Visibility fieldVisibility(Action action, std::string_view text, ModelState model)
{
    switch (model) {
    case ModelState::appleIntelligenceOff: return Disabled{L("O modelo local está desligado.")};
    case ModelState::modelNotReady: return Disabled{L("O modelo local ainda está sendo preparado.")};
    case ModelState::unsupported: return Hidden{};
    case ModelState::available: break;
    }
    if (TextUnits::hasAtMostCharacters(TextUnits::trimmed(text), minCharacters(action) - 1))
        return Disabled{L("Escreva um pouco mais para usar esta ação.")};
    return Enabled{};
}

// Without a cut the result replaces the whole field, white space around it included. After a cut
// the part the model never saw is kept behind the result.
std::string replacing(std::string_view text, std::string_view result, bool cut)
{
    if (!cut) return std::string(result);
    // The clipped text is the trimmed text's beginning, so what was never sent starts that many bytes after the
    // leading white space, whether or not the field's text starts with some.
    const std::string trimmed = TextUnits::trimmed(text);
    // Trimmed text begins with a character that isn't white space, so its first match is right
    // after the leading white space: for "  abc" that is 2. A field of white space alone has
    // nothing to find and starts at its end.
    const std::size_t start = trimmed.empty() ? text.size() : text.find(trimmed);
    // Clipped again from the same text, so the length in bytes matches what prompt() sent.
    const std::size_t sent = clipped(text).text.size();
    // substr() throws when it starts past the end, hence the min(). Taking the rest from the
    // untrimmed text keeps its trailing white space.
    return std::string(result) + std::string(text.substr(std::min(text.size(), start + sent)));
}

// Depends on the event alone: a start turns the preview on and any other event turns it off,
// whatever its state was.
bool previewActive(PreviewEvent event, bool) { return event == PreviewEvent::start; }

}  // namespace skerrow::TextAssist
