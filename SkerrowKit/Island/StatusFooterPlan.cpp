/*
 * Works out the footer's content as plain values with localized texts, so the view only has to
 * draw them. Music, rings and tray chip are decided independently, each from the state passed in.
 */
#include "SkerrowKit/Island/StatusFooterPlan.h"

#include "SkerrowKit/Island/TabFooter.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow::StatusFooterPlan {

MusicPart music(IslandTab tab, bool nowPlaying, bool musicInHome, bool problem)
{
    if (TabFooters::showsMiniMusic(tab, nowPlaying, musicInHome)) return MusicPart::mini;
    // A problem is reported only while nothing plays; a playing track without the mini player
    // gives `none`.
    if (!nowPlaying && problem) return MusicPart::problem;
    return MusicPart::none;
}

PlayButton playButton(bool playing)
{
    return playing ? PlayButton{"pause.fill", L("Pausar")} : PlayButton{"play.fill", L("Tocar")};
}

std::vector<Window> rings(const std::vector<Window>& footerWindows)
{
    std::vector<Window> shown;
    // Walking the fixed order, not the input, puts the session first and drops duplicates.
    for (const Window window : {Window::fiveHour, Window::week}) {
        if (std::find(footerWindows.begin(), footerWindows.end(), window) != footerWindows.end()) {
            shown.push_back(window);
        }
    }
    return shown;
}

Ring ring(Window window, std::optional<double> percent)
{
    const bool session = window == Window::fiveHour;
    Ring ring{
        .title = L(session ? "Sessão" : "Semana"),
        .accessibilityLabel = L(session ? "Uso da sessão" : "Uso da semana"),
        .accessibilityValue = L("sem dados"),
    };
    // Leaves the ring with its titles, an empty arc and the "sem dados" value set above.
    if (!percent || !std::isfinite(*percent)) return ring;
    const double value = std::clamp(*percent, 0.0, 100.0);
    const auto whole = static_cast<long>(std::lround(value));
    ring.value = value;
    // Only the arc is raised, not the text: 0.4 shows "0%" with an arc of 0.02, while 42.5 shows
    // "43%" with 0.425.
    ring.arc = std::max(value / 100, 0.02);
    ring.valueText = std::to_string(whole) + "%";
    ring.accessibilityValue = L("%ld por cento", whole);
    return ring;
}

bool showsTrayChip(IslandTab tab, bool trayEnabled, bool dropTargeted, int trayEntries)
{
    return TabFooters::showsTrayChip(tab) && trayEnabled && (dropTargeted || trayEntries > 0);
}

std::string trayChipText(bool dropTargeted, int trayEntries)
{
    // The drop hint wins over the count, even with entries on the shelf.
    if (dropTargeted) return L("Solte arquivos aqui");
    return L("%ld na bandeja", trayEntries);
}

}  // namespace skerrow::StatusFooterPlan
