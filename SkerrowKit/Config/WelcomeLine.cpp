/*
 * Composes the sentence that tells a new user where the island is and how to open it. The number
 * of screens and the usefulness of the screen's name choose between three wordings, which share
 * the same ending.
 */
#include "SkerrowKit/Config/WelcomeLine.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace skerrow::WelcomeLine {
namespace {

bool tellsSomething(std::string_view name)
{
    constexpr std::string_view xwayland = "XWAYLAND";
    if (name.empty() || name == "screen") return false;
    if (name.starts_with(xwayland)) {
        const auto rest = name.substr(xwayland.size());
        // "XWAYLAND0" leaves "0" and is refused; a bare "XWAYLAND" leaves nothing, for which
        // all_of is true, so it is refused too.
        return !std::all_of(rest.begin(), rest.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    }
    return true;
}

}  // namespace

std::string text(const std::vector<std::string>& screens, std::size_t island)
{
    const std::string howToOpen = L("Passe o ponteiro sobre ela ou clique nela para abri-la.");
    if (screens.size() < 2) return L("Brimlet: a ilha fica no alto da tela, no centro.") + " " + howToOpen;
    // The range test must come first: an index past the end gets the general wording instead of a
    // read outside the list.
    if (island < screens.size() && tellsSomething(screens[island])) {
        return L("Brimlet: a ilha fica no alto da tela %@, no centro.", screens[island]) + " " + howToOpen;
    }
    return L("Brimlet: a ilha fica no alto da tela escolhida em Preferências › Geral › Telas, no centro.") + " " +
           howToOpen;
}

}  // namespace skerrow::WelcomeLine
