/*
 * Checks the short label and colour given to a file from its name or kind, and the text of a
 * percentage. The kind is looked at before the name, so an extension matters only for plain files,
 * which are also the default kind.
 */
#include "SkerrowKit/Features/Home/TrayBadge.h"
#include "SkerrowKit/Features/Home/PercentLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;
using Tone = TrayBadge::Tone;

TEST(TrayBadge, theLabelComesFromTheLastExtensionInLowerCase)
{
    struct Case {
        const char* name;
        const char* text;
        Tone tone;
    };
    // Longer extensions are cut to four letters, as "markdown" becomes MARK. A dot counts only
    // inside the last path component, and neither a leading nor a trailing dot makes an extension;
    // a slash at the end is ignored.
    const Case cases[] = {
        {"Relatório.PDF", "PDF", Tone::red},
        {"foto.heic", "IMG", Tone::blue},
        {"scan.TIF", "IMG", Tone::blue},
        {"backup.tar.gz", "GZ", Tone::gray},
        {"Instalador.dmg", "DMG", Tone::gray},
        {"notas.markdown", "MARK", Tone::gray},
        {"Makefile", "ARQ", Tone::gray},
        {"/tmp/pasta.d/Makefile", "ARQ", Tone::gray},
        {"fim.", "ARQ", Tone::gray},
        {".bashrc", "ARQ", Tone::gray},
        {"~/Downloads/clip.webp/", "IMG", Tone::blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrayBadge::badge(c.name), (TrayBadge::Badge{c.text, c.tone}));
    }
}

TEST(TrayBadge, aFolderOrALinkIsToldByItsKindNotItsName)
{
    for (const char* name : {"fotos.zip", "Makefile", "relatorio.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TrayBadge::badge(name, FileKind::folder), (TrayBadge::Badge{"PASTA", Tone::gray}));
        EXPECT_EQ(TrayBadge::badge(name, FileKind::link), (TrayBadge::Badge{"LINK", Tone::gray}));
        EXPECT_EQ(TrayBadge::badge(name, FileKind::file), TrayBadge::badge(name));
    }
}

TEST(PercentLabel, roundsHalvesAwayFromZeroAndSaysNothingForNoNumber)
{
    EXPECT_EQ(PercentLabel::text(42.5), "43%");
    EXPECT_EQ(PercentLabel::text(42.4), "42%");
    EXPECT_EQ(PercentLabel::text(0.0), "0%");
    // A half goes away from zero on the negative side too, while -0.4 must give "0%" and not
    // "-0%".
    EXPECT_EQ(PercentLabel::text(-0.5), "-1%");
    EXPECT_EQ(PercentLabel::text(-0.4), "0%");
    EXPECT_EQ(PercentLabel::text(std::nullopt), std::nullopt);
    EXPECT_EQ(PercentLabel::text(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(PercentLabel::text(std::nan("")), std::nullopt);
    // Finite, but far beyond what an integer type can hold, so it gets no text either.
    EXPECT_EQ(PercentLabel::text(1e300), std::nullopt);
}
