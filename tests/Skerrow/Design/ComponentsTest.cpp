#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

TEST(DesignComponents, everyComponentLoadsWithoutWarnings)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    Column {
        IslandCard { width: 200; height: 60 }
        IslandButton { contentItem: SymbolIcon { name: "star.fill" } }
        IslandRowButton { text: "Linha" }
        IslandHoverRow { width: 100; height: 20 }
        CardPillLabel { title: "Pílula" }
        EmptyState { width: 300; height: 200; icon: "tray"; title: "Vazio"; message: "Nada aqui"; actionTitle: "Agir" }
        Item { width: 40; height: 40; IslandHelp { text: "Ajuda" } }
        StyledRect { width: 20; height: 20; fill: Theme.palette.seasonTab }
        SoftShadow { width: 20; height: 20 }
    }
}
)");
    ASSERT_TRUE(root);
    EXPECT_TRUE(takeWarnings().isEmpty());
}
