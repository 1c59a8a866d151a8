/*
 * Replaces a whole text by its local wording through a linear search of a small fixed table. Keys
 * match byte for byte, so a text reworded at its place of use but not here falls through and is
 * shown as given.
 */
#include "SkerrowKit/Support/PlatformTexts.h"

#include <array>
#include <utility>

namespace skerrow::PlatformTexts {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> table = {{
    {"Versão %@ · macOS 14 ou mais novo", "Versão %@ · Linux"},
    {"Lê o login do Claude Code no Keychain e consulta só a Anthropic. Não guarda nem renova o login.",
     "Lê o login do Claude Code em ~/.claude/.credentials.json e consulta só a Anthropic. Não guarda nem renova o "
     "login."},
    {"Versão, macOS, módulos ligados e o custo deles. Só copia para a área de transferência; nada é enviado. Sem "
     "tokens, mensagens, agenda nem a sua pasta pessoal.",
     "Versão, sistema, módulos ligados e o custo deles. Só copia para a área de transferência; nada é enviado. Sem "
     "tokens, mensagens, agenda nem a sua pasta pessoal."},
    {"Para a % do plano. Lido do Keychain, nunca guardado.",
     "Para a % do plano. Lido do chaveiro ou de ~/.claude/.credentials.json, nunca guardado."},
    {"Mostrar no Finder", "Mostrar na pasta"},
}};

}  // namespace

// The result views either the table, which lives as long as the program, or the caller's own
// characters, so it must not outlive `text`.
std::string_view here(std::string_view text)
{
    for (const auto& [original, local] : table) {
        if (original == text) return local;
    }
    return text;
}

}  // namespace skerrow::PlatformTexts
