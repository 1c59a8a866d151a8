/*
 * Chooses the Portuguese phrases that say where a text is generated: each function takes its
 * wording by `here`, and the note under a result also by `cut`.
 */
#include "SkerrowKit/Features/Assistant/ModelPlace.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::ModelPlace {

std::string resultNote(bool cut, bool here)
{
    // Four whole sentences, not joined parts, so that L gets each as one literal. The two for
    // another machine name it even when the text was cut.
    if (here) {
        return cut ? L("Texto longo: só o começo foi usado. Gerado no seu computador.")
                   : L("Gerado no seu computador; nada sai daqui.");
    }
    return cut ? L("Texto longo: só o começo foi usado. Gerado pelo servidor de modelos, em outra máquina.")
               : L("Gerado pelo servidor de modelos, em outra máquina.");
}

std::string generating(bool here)
{
    return here ? L("Gerando no seu computador…") : L("Gerando no servidor de modelos…");
}

std::string generatedMark(bool here) { return here ? L("Gerado neste computador") : L("Gerado em outra máquina"); }

std::string daySummaryHelp(bool here)
{
    return here ? L("Escrito por um modelo local, neste computador")
                : L("Escrito pelo servidor de modelos, em outra máquina");
}

}  // namespace skerrow::ModelPlace
