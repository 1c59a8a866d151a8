#pragma once

#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Geometry.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace skerrow::test {

/// The Home page of an open island: the island less its padding, tab strip and footer.
struct HomePage {
    const char* name;
    IslandSize size;
    Size page;

    int columns() const { return IslandSizes::columns(size); }
    int rows() const { return IslandSizes::rows(size); }
    /// A card of that many columns and rows, the gaps between them included.
    Size card(int columns, int rows) const;
};

/// Each island size's page; half the screen twice, on a screen of 1920 by 1080 and on one of 2560 by 1440.
const std::vector<HomePage>& homePages();

/// Turns on the widgets of those cards ("music 3x2@0,0" and so on) and places them so.
void placeCards(Preferences& preferences, const std::vector<std::string>& cards);

/// A Home view filling its window over the context property `testHome`, in an open island of that size.
QByteArray nowViewQml(IslandSize size);

}  // namespace skerrow::test
