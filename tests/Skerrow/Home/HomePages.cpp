/*
 * Gives the Home tests their page sizes, card places and QML, so that tests of different cards
 * measure the same grid. A test picks a page, places cards by notation and loads the view text for
 * that island size.
 */
#include "tests/Skerrow/Home/HomePages.h"

#include "tests/SkerrowKit/Features/Home/GridNotation.h"

namespace skerrow::test {

namespace {

constexpr double gap = 8;

}  // namespace

Size HomePage::card(int spanColumns, int spanRows) const
{
    // The gaps come off before the page is divided: 740 wide in six columns would give cells of
    // (740 - 40) / 6 = 116.7, and a span of three 350 + 16 = 366. A span of all columns gives back
    // the page width.
    const double cellWidth = (page.width - (columns() - 1) * gap) / columns();
    const double cellHeight = (page.height - (rows() - 1) * gap) / rows();
    return {spanColumns * cellWidth + (spanColumns - 1) * gap, spanRows * cellHeight + (spanRows - 1) * gap};
}

const std::vector<HomePage>& homePages()
{
    // Built once, so references to it stay valid. Tests take the front entry as the normal island:
    // keep it first.
    static const std::vector<HomePage> pages = {
        {"normal", IslandSize::normal, {740, 220}},
        {"large", IslandSize::large, {960, 340}},
        {"half-1080", IslandSize::half, {960, 460}},
        {"half-1440", IslandSize::half, {1240, 640}},
    };
    return pages;
}

void placeCards(Preferences& preferences, const std::vector<std::string>& cards)
{
    std::string widgets;
    // The name is what stands before the first space: "music 3x2@0,0" and "stack 3x1@3,0" give
    // "music,stack".
    for (const std::string& card : cards) widgets += (widgets.empty() ? "" : ",") + card.substr(0, card.find(' '));
    preferences.set("homeWidgets", widgets);
    preferences.set("homeGrid", GridNotation::storedText(GridNotation::cards(cards)));
}

QByteArray nowViewQml(IslandSize size)
{
    return "import QtQuick\nimport Skerrow.Home\nNowView {\n"
           "    anchors.fill: parent\n"
           "    home: testHome\n"
           "    island: QtObject {\n"
           "        property string islandSize: \"" +
           QByteArray(IslandSizes::rawValue(size).data(), qsizetype(IslandSizes::rawValue(size).size())) +
           "\"\n"
           "        property bool editingHome: false\n"
           "        property bool homeGallery: false\n"
           "        property bool expanded: true\n"
           "        property bool contentVisible: true\n"
           "    }\n"
           "}\n";
}

}  // namespace skerrow::test
