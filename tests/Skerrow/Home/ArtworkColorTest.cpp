/*
 * Checks ArtworkColor::tint against a table of small generated images, comparing each opaque
 * result channel by channel and expecting no tint where there is nothing visible to average.
 */
#include "Skerrow/Home/ArtworkColor.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

QImage filled(QColor colour, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(ArtworkColor, theTintOfAnArtworkIsItsDarkenedAverage)
{
    const struct {
        const char* name;
        QImage artwork;
        std::optional<std::array<double, 3>> tint;
    } cases[] = {
        {"white", filled(Qt::white), {{0.3133, 0.3133, 0.3133}}},
        {"red", filled(Qt::red), {{0.6471, 0, 0}}},
        {"blue, already dark enough", filled(Qt::blue), {{0, 0, 1}}},
        {"a large artwork", filled(Qt::white, {1200, 1200}), {{0.3133, 0.3133, 0.3133}}},
        // Premultiplied: a dark grey at half opacity counts as half as bright.
        {"half transparent", filled(QColor(51, 51, 51, 128)), {{0.1, 0.1, 0.1}}},
        {"fully transparent", filled(Qt::transparent), std::nullopt},
        {"no image", QImage(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tint = ArtworkColor::tint(c.artwork);
        // Stops the test on a mismatch, because the checks below dereference both optionals.
        ASSERT_EQ(tint.has_value(), c.tint.has_value());
        if (!tint) continue;
        EXPECT_EQ(tint->alphaF(), 1) << "opaque";
        // The tolerance is a little over one 8-bit step (1/255 is about 0.0039), so rounding a
        // channel to a neighbouring value still passes.
        EXPECT_NEAR(tint->redF(), (*c.tint)[0], 0.005);
        EXPECT_NEAR(tint->greenF(), (*c.tint)[1], 0.005);
        EXPECT_NEAR(tint->blueF(), (*c.tint)[2], 0.005);
    }
}
