#include "SkerrowKit/Island/IslandOutline.h"

#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <string>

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
        {{0, 0, 60, 20}, 38, 19.5}, {{0, 0, 30, 100}, 38, 14.5}, {{0, 0, 200, 28}, 24, 24},
        {{0, 0, 200, 0}, 10, 0},    {{0, 0, 0.5, 10}, 10, 0},    {{0, 0, 100, 100}, -3, 0},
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
        {{200, 28}, 24, 0, 24, 0},   {{200, 28}, 38, 0, 28, 0}, {{200, 28}, 14, 14, 14, 14},
        {{200, 28}, 22, 22, 14, 14}, {{30, 100}, 24, 0, 15, 0}, {{100, 40}, -1, -2, 0, 0},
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

TEST(IslandOutline, aDiscIsClearOfTheCornersOnlyInsideTheirArcs)
{
    // 200 × 100 with top corners of 10 and bottom corners of 30: arc centres (10, 10), (190, 10), (30, 70), (170, 70).
    const auto shape = IslandOutline::body({0, 0, 200, 100}, 30, 10);
    struct Row {
        Point centre;
        double radius;
        bool clear;
    };
    const Row rows[] = {
        {{100, 50}, 3, true},  // the middle
        {{100, 99}, 3, true},  // on the bottom edge, between the corners: the clip's
        {{5, 50}, 3, true},  // the left edge beside no corner
        {{3, 3}, 1, false},  // the top-left corner's outside: 9.9 from the arc's centre, needs 9
        {{4, 4}, 1, true},  // 8.5
        {{4, 4}, 2, false},  // 8.5, needs 8
        {{10, 10}, 3, true},  // on the arc's centre
        {{197, 3}, 1, false},  // top right
        {{8, 97}, 2, false},  // bottom left, far out
        {{12, 92}, 2, false},  // 28.4 from (30, 70), needs 28
        {{25, 97}, 2, true},  // 27.5
        {{15, 85}, 3, true},  {{195, 95}, 1, false},  // bottom right
        {{180, 90}, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.centre.x) + ", " + std::to_string(row.centre.y));
        EXPECT_EQ(IslandOutline::clearOfCorners(shape, row.centre, row.radius), row.clear);
    }
    EXPECT_TRUE(IslandOutline::clearOfCorners(IslandOutline::body({0, 0, 50, 20}, 0, 0), {0, 0}, 2))
        << "square corners are the clip's";
}
