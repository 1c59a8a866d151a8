/*
 * Settles the tab's layout from counts and flags: the content, the teleprompter's place, the
 * number of tiles and the footer. The tile count asks the teleprompter rule itself, so the two
 * agree.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutsTab.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

bool ShortcutsTab::prompterInFooter(std::size_t items, bool mirrorShown)
{
    // The 3 covers stay-awake, region watch and the teleprompter; the add tile isn't counted. With
    // the mirror shown, ten items make 14 and keep the teleprompter in the grid, while eleven make
    // 15 and move it out.
    return items + 3 + (mirrorShown ? 1 : 0) > 14;
}

int ShortcutsTab::tileCount(std::size_t items, bool mirrorShown, bool full)
{
    return static_cast<int>(items) + 2 + (mirrorShown ? 1 : 0) + (prompterInFooter(items, mirrorShown) ? 0 : 1) +
           (full ? 0 : 1);
}

ShortcutsTab::Content ShortcutsTab::content(bool prompterOpen, bool mirrorOpen, bool mirrorHidden, bool watchShown,
                                            std::size_t items)
{
    if (prompterOpen) return Content::prompter;
    if (mirrorOpen && !mirrorHidden) return Content::mirror;
    if (watchShown) return Content::watch;
    return items == 0 && mirrorHidden ? Content::empty : Content::grid;
}

std::optional<ShortcutsTab::Footer> ShortcutsTab::footer(const std::optional<std::string>& error,
                                                         const std::optional<std::string>& watchMessage, int tileCount)
{
    if (error) return Footer{*error, true};
    if (watchMessage) return Footer{*watchMessage, true};
    if (tileCount <= columns) {
        return Footer{L("Clique abre · arraste um app, pasta ou link para cá para adicionar · botão direito remove"),
                      false};
    }
    return std::nullopt;
}

}  // namespace skerrow
