/*
 * Checks that the welcome line names the island's screen only when there are several and the name
 * tells them apart.
 */
#include "SkerrowKit/Config/WelcomeLine.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(WelcomeLine, namesTheIslandsScreenOnlyWhereTheNameTellsWhichOneItIs)
{
    const std::string open = " Passe o ponteiro sobre ela ou clique nela para abri-la.";
    const std::string plain = "Brimlet: a ilha fica no alto da tela, no centro." + open;
    const std::string chosen =
        "Brimlet: a ilha fica no alto da tela escolhida em Preferências › Geral › Telas, no centro." + open;
    struct Case {
        const char* name;
        std::vector<std::string> screens;
        // Index into screens. It is 0 even for the empty list, so the text has to be chosen
        // without reading that element.
        std::size_t island;
        std::string line;
    };
    // XWAYLAND followed by digits says nothing to the user, so two such screens get the general
    // wording; XWAYLAND-left counts as a real name.
    const Case cases[] = {
        {"X11 without RandR", {"screen"}, 0, plain},
        {"one monitor", {"HDMI-1"}, 0, plain},
        {"Xwayland's one output", {"XWAYLAND0"}, 0, plain},
        {"none known", {}, 0, plain},
        {"two monitors", {"eDP-1", "HDMI-1"}, 1, "Brimlet: a ilha fica no alto da tela HDMI-1, no centro." + open},
        {"two of Xwayland's", {"XWAYLAND0", "XWAYLAND1"}, 1, chosen},
        {"a name that only starts like Xwayland's",
         {"XWAYLAND-left", "b"},
         0,
         "Brimlet: a ilha fica no alto da tela XWAYLAND-left, no centro." + open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WelcomeLine::text(c.screens, c.island), c.line);
    }
}
