/*
 * Turns subagents into what a list of them shows: a header, a state word, a symbol with its
 * colour, a spoken label and the count of rows left out. Each function depends only on its
 * arguments and, for the worded texts, on what L returns.
 */
#include "SkerrowKit/Agents/SubagentRows.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow::SubagentRows {

std::string header(const std::vector<Subagent>& subagents)
{
    const auto running = std::count_if(subagents.begin(), subagents.end(),
                                       [](const Subagent& s) { return s.state == Subagent::State::running; });
    // With 2 of 5 running the number is 2; once none runs it is the whole 5. The casts give "%lld"
    // the exact type it expects.
    if (running > 0) return L("Subagentes: %lld rodando", static_cast<long long>(running));
    return L("Subagentes: %lld", static_cast<long long>(subagents.size()));
}

bool anyRunning(const std::vector<Subagent>& subagents)
{
    return std::any_of(subagents.begin(), subagents.end(),
                       [](const Subagent& s) { return s.state == Subagent::State::running; });
}

std::string stateWord(const Subagent& subagent)
{
    switch (subagent.state) {
    // The background flag matters only while running; afterwards the outcome alone picks the word.
    case Subagent::State::running: return subagent.background ? L("em segundo plano") : L("rodando");
    case Subagent::State::done: return L("terminou");
    case Subagent::State::failed: return L("falhou");
    case Subagent::State::stale: return L("sem notícia");
    }
    // Reached only by a value outside the enumerators. Having no default case lets compilers warn
    // when a new state is not handled.
    return {};
}

Look look(Subagent::State state)
{
    switch (state) {
    case Subagent::State::running: return {"circle.dotted", "info"};
    case Subagent::State::done: return {"checkmark.circle.fill", "success"};
    case Subagent::State::failed: return {"xmark.circle.fill", "danger"};
    case Subagent::State::stale: return {"questionmark.circle", "text3"};
    }
    // An unlisted value looks the same as a stale one.
    return {"questionmark.circle", "text3"};
}

std::string accessibilityLabel(const Subagent& subagent)
{
    return L("%@, %@, %@", subagent.type, stateWord(subagent), subagent.summary);
}

std::string hiddenText(std::size_t hidden) { return "+" + std::to_string(hidden); }

std::string hiddenLabel(std::size_t hidden) { return L("Mais %lld", static_cast<long long>(hidden)); }

}  // namespace skerrow::SubagentRows
