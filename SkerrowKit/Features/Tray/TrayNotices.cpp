/*
 * Maps the outcome of a tray action to one localized line and its kind, which says whether it
 * reads as progress, success or failure. The functions keep no state and judge only by the counts
 * and flags passed in. Partial results differ by action: a conversion that misses some files is a
 * failure, while a compression that made at least one image is a success.
 */
#include "SkerrowKit/Features/Tray/TrayNotices.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

namespace skerrow::TrayNotices {

using Kind = TrayNotice::Kind;

TrayNotice working() { return {L("Trabalhando…"), Kind::working}; }
TrayNotice emptyTray() { return {L("A bandeja está vazia."), Kind::failure}; }

TrayNotice archived(const std::vector<std::string>& made, bool extracting)
{
    // `extracting` only changes the wording of the failure. A single result is named by its file
    // name; more are only counted.
    if (made.empty()) return {extracting ? L("Não deu para extrair.") : L("Não deu para zipar."), Kind::failure};
    if (made.size() == 1) return {lastPathComponent(made.front()) + L(" pronto"), Kind::success};
    return {std::to_string(made.size()) + L(" itens extraídos"), Kind::success};
}

TrayNotice compressed(const CompressCounts& counts)
{
    std::string text;
    if (counts.made > 0) {
        text = std::to_string(counts.made) + " " +
               (counts.made == 1 ? L("imagem comprimida") : L("imagens comprimidas"));
    } else if (counts.alreadyOptimal > 0 && counts.failed == 0 && counts.ignored == 0) {
        // Reached only when nothing was made, failed or ignored. With two optimal images and one
        // ignored file, the general text below is used, so that the ignored file gets mentioned.
        return {L("Já está otimizada"), Kind::failure};
    } else {
        text = L("Nenhuma imagem comprimida.");
    }
    // Added after either text: two made and one ignored give the count of images, then " · 1" and
    // the reason.
    if (counts.ignored > 0) {
        text += " · " + std::to_string(counts.ignored) + L(" ignorado(s): só PNG, JPEG, HEIC e TIFF");
    }
    return {text, counts.made > 0 ? Kind::success : Kind::failure};
}

TrayNotice converted(int done, int total, const std::optional<std::string>& note, bool truncated)
{
    // The caller's `note` is used only here, when nothing was converted; a partial or full run
    // words its own text.
    if (done < 1) return {note.value_or(L("Não deu para converter.")), Kind::failure};
    if (done < total) return {L("%d de %d convertidos", done, total), Kind::failure};
    std::string text = total == 1 ? L("Arquivo convertido") : L("Arquivos convertidos");
    // The page cap would otherwise go unsaid after a success.
    if (truncated) text += " · " + L("Convertidas as primeiras 200 páginas.");
    return {text, Kind::success};
}

TrayNotice textCopied(bool found, bool truncated)
{
    if (!found) return {L("Nenhum texto encontrado"), Kind::failure};
    // The 20 here is likewise fixed text that mirrors TrayVision::maxPDFPages.
    return {truncated ? L("Texto copiado · só as 20 primeiras páginas de cada PDF") : L("Texto copiado"),
            Kind::success};
}

TrayNotice cutout(TrayVision::CutoutSummary summary, int made)
{
    switch (summary) {
    case TrayVision::CutoutSummary::done:
        return {made == 1 ? L("Fundo removido") : L("Fundos removidos"), Kind::success};
    case TrayVision::CutoutSummary::noObject: return {L("Nenhum objeto encontrado"), Kind::failure};
    // Leaves the switch for the shared failure return below.
    case TrayVision::CutoutSummary::failed: break;
    }
    return {L("Não deu para remover o fundo."), Kind::failure};
}

TrayNotice moved(const std::vector<std::string>& moved)
{
    if (moved.empty()) return {L("Não deu para mover."), Kind::failure};
    if (moved.size() == 1) return {lastPathComponent(moved.front()) + L(" movido"), Kind::success};
    return {std::to_string(moved.size()) + L(" itens movidos"), Kind::success};
}

TrayNotice timedOut() { return {L("Demorou demais e foi cancelado."), Kind::failure}; }

}  // namespace skerrow::TrayNotices
