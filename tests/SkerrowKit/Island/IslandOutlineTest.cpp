#include "SkerrowKit/Island/IslandOutline.h"

#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(IslandOutline, openUHangsFromTheTopWithoutATopEdge)
{
    const auto u = IslandOutline::openU({0, 0, 200, 32}, 10);
    EXPECT_EQ(u.start, (Point{0.5, 0}));
    EXPECT_EQ(u.end, (Point{199.5, 0}));
    EXPECT_EQ(u.radius, 10);
    EXPECT_EQ(u.leftCentre, (Point{10.5, 21.5}));
    EXPECT_EQ(u.rightCentre, (Point{189.5, 21.5}));
    EXPECT_EQ(u.bottom, 31.5);
}

TEST(IslandOutline, openURadiusStaysInsideTheFrame)
{
    struct Row {
        Rect rect;
        double radius;
        double expected;
    };
    const Row rows[] = {
        // Bounded by the height, less the half point of the bottom inset, so the corners end at the top edge.
        {{0, 0, 60, 20}, 38, 19.5},
        {{0, 0, 30, 100}, 38, 14.5},
        {{0, 0, 200, 28}, 24, 24},
        {{0, 0, 200, 0}, 10, 0},
        {{0, 0, 0.5, 10}, 10, 0},
        {{0, 0, 100, 100}, -3, 0},
    };
    for (const auto& row : rows) {
        const auto u = IslandOutline::openU(row.rect, row.radius);
        EXPECT_EQ(u.radius, row.expected);
        if (row.rect.height >= 0.5) {
            EXPECT_GE(u.leftCentre.y, row.rect.minY()) << "a corner centre above the frame";
        }
    }
}

TEST(IslandOutline, bodyRadiiFitTheirRectangle)
{
    struct Row {
        Size size;
        double bottom, top;
        double fittedBottom, fittedTop;
    };
    const Row rows[] = {
        {{200, 28}, 24, 0, 24, 0},
        {{200, 28}, 38, 0, 28, 0},
        {{200, 28}, 14, 14, 14, 14},
        {{200, 28}, 22, 22, 14, 14},
        {{30, 100}, 24, 0, 15, 0},
        {{100, 40}, -1, -2, 0, 0},
    };
    for (const auto& row : rows) {
        const auto body = IslandOutline::body({{0, 0}, row.size}, row.bottom, row.top);
        EXPECT_DOUBLE_EQ(body.bottom, row.fittedBottom);
        EXPECT_DOUBLE_EQ(body.top, row.fittedTop);
    }
}

TEST(IslandOutline, closedOutlineIsTheBodyInsetHalfAPoint)
{
    EXPECT_TRUE(IslandOutline::isClosed(16));
    EXPECT_FALSE(IslandOutline::isClosed(0));
    const auto closed = IslandOutline::closed({0, 0, 200, 32}, 16, 16);
    EXPECT_EQ(closed.rect, (Rect{0.5, 0.5, 199, 31}));
    EXPECT_EQ(closed.top, 15.5);
    EXPECT_EQ(closed.bottom, 15.5);
}
