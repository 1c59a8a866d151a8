/*
 * Holds the ask panel's rules as functions without state of their own: the caller keeps the phase
 * and passes it in with each event. Typed text goes through the same trimming and cutting before
 * it is calculated, sent or tested for emptiness, so these steps agree on what the question is.
 * Copied text becomes an optional context block ahead of it. The phase then decides what may be
 * asked, copied or cleared.
 */
#include "SkerrowKit/Features/Assistant/AskIsland.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::AskIsland {

using PhaseKind = Phase::Kind;
using EventKind = Event::Kind;

std::string_view instructions()
{
    return "Você é um assistente curto dentro de uma ilha na tela do computador. Responda no idioma da pergunta, de "
           "forma "
           "direta e em poucas frases. Você não tem acesso à internet nem a dados em tempo real: se a pergunta "
           "depender disso, diga que não sabe em vez de inventar. Se houver um CONTEXTO, use-o só quando ajudar.";
}

std::string question(std::string_view text)
{
    // Trimming comes first so that leading blanks don't use up the character limit.
    return TextUnits::prefixCharacters(TextUnits::trimmed(text), maxQuestionCharacters);
}

std::optional<QuickCalc::Outcome> quick(std::string_view text, const std::string& locale)
{
    return QuickCalc::outcome(question(text), locale);
}

std::optional<Context> context(const std::optional<std::string>& copied)
{
    if (!copied) return std::nullopt;
    std::string trimmed = TextUnits::trimmed(*copied);
    if (trimmed.empty()) return std::nullopt;
    // Exactly 2000 characters still count as uncut; the flag is set from 2001 on.
    if (TextUnits::hasAtMostCharacters(trimmed, maxContextCharacters)) return Context{std::move(trimmed), false};
    return Context{TextUnits::prefixCharacters(trimmed, maxContextCharacters), true};
}

std::optional<std::string> prompt(std::string_view text, const std::optional<std::string>& copied)
{
    const std::string asked = question(text);
    if (asked.empty()) return std::nullopt;
    // Blank copied text yields no context, so the prompt then holds the question block alone.
    if (const auto block = context(copied)) return "CONTEXTO:\n" + block->text + "\n\nPERGUNTA:\n" + asked;
    return "PERGUNTA:\n" + asked;
}

bool canAsk(std::string_view text, const Phase& phase) { return !phase.isInFlight() && !question(text).empty(); }

// Asking and clearing work from any phase. A usual run is ask to loading, partial "Ol" to
// streaming, partial "Olá" replacing that text, and finished to the answer "Olá".
Phase next(const Phase& phase, const Event& event)
{
    switch (event.kind) {
    case EventKind::ask: return Phase::loading();
    case EventKind::clear: return Phase::empty();
    case EventKind::failed: return Phase::failed(event.failure);
    case EventKind::partial:
        // A partial that arrives after a clear or a failure must not bring the answer back, and an
        // empty one keeps the loading state.
        if (!phase.isInFlight() || event.text.empty()) return phase;
        return Phase::streaming(event.text);
    case EventKind::finished:
        // Still loading means that no text came before the end, which counts as a failure.
        if (phase.kind == PhaseKind::loading) return Phase::failed(TextAssist::Failure::other);
        if (phase.kind != PhaseKind::streaming) return phase;
        if (std::string answer = TextUnits::trimmed(phase.text); !answer.empty())
            return Phase::answer(std::move(answer));
        return Phase::failed(TextAssist::Failure::other);
    }
    return phase;
}

std::optional<std::string> copyable(const Phase& phase)
{
    if (phase.kind == PhaseKind::answer) return phase.text;
    return std::nullopt;
}

std::optional<std::string> copyable(const Phase& phase, const std::optional<QuickCalc::Outcome>& quick)
{
    // This test precedes the local answer, so even a calculator result can't be copied while the
    // model is replying.
    if (phase.isInFlight()) return std::nullopt;
    if (quick && quick->answer) return quick->answer->copy;
    return copyable(phase);
}

bool canClear(const Phase& phase, std::string_view question)
{
    return phase.kind != PhaseKind::empty || !question.empty();
}

}  // namespace skerrow::AskIsland
