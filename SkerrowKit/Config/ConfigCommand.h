#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The "config" command of the hook helper: reads, checks and changes the configuration file from a terminal,
/// writing only under the file's lock, so it may run beside the app.
namespace ConfigCommand {

/// What to print and the exit code: 0 success, 2 wrong usage, 3 invalid value or file.
struct Result {
    std::int32_t code = 0;
    std::string output;  ///< empty on failure
    std::string error;  ///< empty on success

    bool operator==(const Result&) const = default;
};

inline constexpr std::string_view usage =
    "uso: brimlet-hook config get [chave] | set <chave> <valor> | path | validate | schema | reset | undo\n"
    "  get            imprime o config inteiro (JSON); com chave, só o valor dela\n"
    "  set            valida e grava (backup + atômico); lista: valores separados por vírgula ou JSON "
    "[\"a\",\"b\"]; lista vazia: []\n"
    "  path           caminho do config.json\n"
    "  validate       valida o arquivo atual\n"
    "  schema         campos e valores válidos\n"
    "  reset          grava o padrão (o arquivo anterior, até corrompido, vira backup)\n"
    "  undo           restaura o último backup (repetir volta mais um passo)\n"
    "saída: 0 ok, 2 uso errado, 3 valor ou arquivo inválido.";

/// Runs the words that follow "config" on the file at `url`; never throws.
Result run(const std::vector<std::string>& arguments, const std::string& url, Date now);

}  // namespace ConfigCommand
}  // namespace skerrow
