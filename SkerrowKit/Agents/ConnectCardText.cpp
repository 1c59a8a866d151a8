/*
 * Builds the localised texts of the connection card and strip, and looks for another installed
 * copy of the app. `full` and `repointing` each fill a whole `Full`, ending the caption with the
 * shared undo hint, while the strip functions return single texts. `installedCopy` takes its paths
 * and its existence test from the caller, so nothing here reads the disk.
 */
#include "SkerrowKit/Agents/ConnectCardText.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

namespace skerrow::ConnectCardText {

namespace {

std::string undo() { return L("Para desfazer: Preferências > Agentes > Conexões > Desconectar."); }

}  // namespace

Full full(bool updating)
{
    // The members are filled by position: title, explanation, button, help, caption. All are
    // strings, so swapping two would still compile.
    if (updating) {
        return {L("Atualizar a conexão com o Claude Code"),
                L("Atualizar regrava só os hooks do Brimlet, com backup antes."), L("Atualizar"),
                L("Os hooks do Brimlet no ~/.claude/settings.json são de uma versão anterior ou apontam para outro "
                  "lugar. Atualizar regrava só os do Brimlet, com backup antes."),
                L("Grava no ~/.claude/settings.json, com backup.") + " " + undo()};
    }
    return {L("Ver e aprovar suas sessões do Claude Code aqui"),
            L("Aprove pedidos de permissão e pule ao terminal, sem sair do que está fazendo."), L("Conectar"),
            L("O Brimlet adiciona hooks ao ~/.claude/settings.json, com backup antes. Pedidos de permissão aparecem "
              "aqui também; sem resposta, continuam no terminal. Tudo fica num canal local do seu usuário; nada sai "
              "do computador.") +
                " " + undo(),
            L("Grava no ~/.claude/settings.json, com backup.") + " " + undo()};
}

Full repointing(const OtherHelper& other)
{
    // The placeholders are filled in order, first the program the hooks call, then the one beside
    // this app. The sentence serves as the explanation and again as the start of the help.
    const std::string where = L("Os hooks do Brimlet no ~/.claude/settings.json chamam %@, e não o programa deste "
                                "Brimlet, %@.",
                                other.named, other.here);
    return {L("Os hooks do Claude Code chamam outro Brimlet"), where, L("Apontar para este"),
            where + " " + L("Apontar para este regrava só os do Brimlet, com backup antes."),
            L("Grava no ~/.claude/settings.json, com backup.") + " " + undo()};
}

std::string stripTitle() { return L("Ver e aprovar suas sessões do Claude Code aqui"); }

std::string stripHelp()
{
    return L("O Brimlet adiciona hooks ao ~/.claude/settings.json, com backup antes. Dá para desligar nas "
             "Preferências.");
}

std::string stripButton() { return L("Conectar"); }

std::string installedHint() { return L("Para conectar, abra o Brimlet instalado em Aplicativos."); }

std::string openInstalled() { return L("Abrir o Brimlet instalado"); }

// `home` is expected without a trailing slash: `/home/u` gives `/home/u/.local/bin/brimlet`.
// Whether the paths exist is left to `installedCopy`.
std::vector<std::string> candidates(const std::string& home)
{
    return {"/usr/bin/brimlet", home + "/.local/bin/brimlet"};
}

std::optional<std::string> installedCopy(const std::vector<std::string>& candidates, const std::string& running,
                                         const std::function<bool(const std::string&)>& exists)
{
    for (const auto& candidate : candidates) {
        // Without the comparison the running program could be offered as the other copy. When
        // `/usr/bin/brimlet` is running, the search moves on to the user's own folder and gives
        // nothing if no program is there.
        if (exists(candidate) && !samePath(candidate, running)) return candidate;
    }
    return std::nullopt;
}

}  // namespace skerrow::ConnectCardText
