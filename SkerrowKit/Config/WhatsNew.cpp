/*
 * Holds the built-in release notes and picks the release whose notes a user has yet to see.
 * Versions are split into numbers and compared piece by piece, and the choice of a release rests
 * wholly on that comparison. A separate small flag remembers that the island was opened, which is
 * when the notes count as seen.
 */
#include "SkerrowKit/Config/WhatsNew.h"

#include "SkerrowKit/Support/Localization.h"

#include <charconv>
#include <cstdint>

namespace skerrow {
namespace {

std::vector<std::int64_t> pieces(std::string_view version)
{
    std::vector<std::int64_t> out;
    while (!version.empty()) {
        const auto dot = version.find('.');
        std::string_view piece = version.substr(0, dot);
        version = dot == std::string_view::npos ? std::string_view{} : version.substr(dot + 1);
        // Empty pieces are dropped, not counted as 0, so "1..2" equals "1.2".
        if (piece.empty()) continue;
        // from_chars takes no plus sign, so one is removed here; a second one makes the piece
        // count as 0.
        if (piece.front() == '+') piece.remove_prefix(1);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the piece: "3b" stops at the "b" and counts as 0, as does a number
        // too large for 64 bits.
        const bool whole = error == std::errc{} && end == piece.data() + piece.size() && !piece.empty() &&
                           piece.front() != '+';
        out.push_back(whole ? value : 0);
    }
    return out;
}

}  // namespace

bool WhatsNewExposure::islandOpened()
{
    if (seenOpen) return false;
    seenOpen = true;
    return true;
}

const std::vector<WhatsNewRelease>& WhatsNew::releases()
{
    // A new release goes at the end, because pending searches from the back and returns the first
    // match.
    static const std::vector<WhatsNewRelease> list = {
        {"0.1.0",
         {
             {"note.text", L("Notas e cronômetro"),
              L("Cartão de nota rápida no Início e cronômetro com voltas na aba Timer.")},
             {"terminal", L("Codex ao lado do Claude Code"),
              L("Sessões e uso do Codex na aba Agentes, quando você liga.")},
             {"message.badge", L("Código e GitHub"),
              L("Códigos das notificações e PR e CI por sessão. Só ligam em Preferências.")},
             {"command", L("Reunião e atalhos"),
              L("Cronômetro de reunião (desligado por padrão) e mais atalhos à mão.")},
             {"battery.75percent", L("Bateria de acessórios"), L("Aviso quando fone ou teclado chega a 20% e a 10%.")},
         }},
    };
    return list;
}

bool WhatsNew::isOlder(std::string_view version, std::string_view than)
{
    const auto a = pieces(version);
    const auto b = pieces(than);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // The shorter version is filled up with zeros, so "0.1" equals "0.1.0"; pieces compare as
        // numbers, so "0.9" is older than "0.10".
        const std::int64_t x = i < a.size() ? a[i] : 0;
        const std::int64_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y;
    }
    return false;
}

std::optional<WhatsNewRelease> WhatsNew::pending(const std::optional<std::string>& stored, std::string_view current,
                                                 bool isNewInstall, const std::vector<WhatsNewRelease>& releases)
{
    // With a stored version, an equal or lower current one ends here, so a downgrade shows
    // nothing. Without one, an existing installation goes on and can get the newest notes up to
    // its version.
    if (stored ? !isOlder(*stored, current) : isNewInstall) return std::nullopt;
    // With 0.1.0 stored, 0.3.0 current and notes for 0.1.0, 0.2.0 and 0.4.0, the walk skips 0.4.0
    // as too new and returns 0.2.0.
    for (auto it = releases.rbegin(); it != releases.rend(); ++it) {
        if (isOlder(current, it->version)) continue;
        if (stored && !isOlder(*stored, it->version)) continue;
        return *it;
    }
    return std::nullopt;
}

std::string WhatsNew::titleLine(const WhatsNewRelease& release)
{
    std::string line;
    for (const WhatsNewItem& item : release.items) {
        if (!line.empty()) line += " · ";
        line += item.title;
    }
    return line;
}

}  // namespace skerrow
