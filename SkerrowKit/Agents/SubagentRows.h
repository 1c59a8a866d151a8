#pragma once

#include "SkerrowKit/Agents/Subagent.h"

#include <string>
#include <vector>

namespace skerrow {

/// The texts and looks of the subagent list under a session's row.
namespace SubagentRows {

/// "Subagentes: %lld rodando" while some run, else "Subagentes: %lld" with the whole count.
std::string header(const std::vector<Subagent>& subagents);
bool anyRunning(const std::vector<Subagent>& subagents);

/// "em segundo plano", "rodando", "terminou", "falhou" or "sem notícia".
std::string stateWord(const Subagent& subagent);

struct Look {
    std::string symbol;
    /// A theme palette member.
    std::string color;
    bool operator==(const Look&) const = default;
};
Look look(Subagent::State state);

/// Kind, state word and description.
std::string accessibilityLabel(const Subagent& subagent);

/// "+2", and its spoken form "Mais 2".
std::string hiddenText(std::size_t hidden);
std::string hiddenLabel(std::size_t hidden);

}  // namespace SubagentRows
}  // namespace skerrow
