#include "SkerrowKit/Features/Home/HomeGrid.h"

#include <benchmark/benchmark.h>

using namespace skerrow;

namespace {

/// Every widget enabled in the half size, as the default layout places them.
HomeGrid everyWidget()
{
    return HomeGrid::defaultLayout(IslandSize::half,
                                   HomeWidgets({HomeWidgetInfo::allCases.begin(), HomeWidgetInfo::allCases.end()}));
}

/// A grid made in the half size with every card in it, shown in the normal size: most cards are displaced and the
/// layout has to squeeze the others to place them.
HomeGrid crowded()
{
    std::vector<HomeGridItem> cards;
    int col = 0;
    for (const auto widget : HomeWidgetInfo::allCases) {
        cards.push_back({widget, 3, 2, col % 10, (col / 10) % 4, false});
        col += 3;
    }
    return HomeGrid(cards);
}

}  // namespace

// The Home tab lays the stored grid out on every render and every drag step.
static void placedEveryWidgetInTheHalfSize(benchmark::State& state)
{
    const HomeGrid grid = everyWidget();
    for (auto _ : state) benchmark::DoNotOptimize(grid.placed(IslandSize::half));
}
BENCHMARK(placedEveryWidgetInTheHalfSize);

static void placedCrowdedGrid(benchmark::State& state)
{
    const HomeGrid grid = crowded();
    const auto size = static_cast<IslandSize>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(grid.placed(size));
}
BENCHMARK(placedCrowdedGrid)->Arg(static_cast<int>(IslandSize::normal))->Arg(static_cast<int>(IslandSize::half));

// A drag of the music card across every cell of the largest grid: one move per cell, as the drop would commit it.
static void moveAcrossTheHalfGrid(benchmark::State& state)
{
    const HomeGrid grid = everyWidget();
    const int columns = IslandSizes::columns(IslandSize::half);
    const int rows = IslandSizes::rows(IslandSize::half);
    for (auto _ : state) {
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                HomeGrid moved = grid;
                benchmark::DoNotOptimize(moved.move(HomeWidget::music, col, row, IslandSize::half));
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * columns * rows);
}
BENCHMARK(moveAcrossTheHalfGrid);

// A resize handle computes the spans it can reach once when the drag starts.
static void reachableSpansInTheHalfGrid(benchmark::State& state)
{
    const HomeGrid grid = everyWidget();
    for (auto _ : state) benchmark::DoNotOptimize(grid.reachableSpans(HomeWidget::calendar, IslandSize::half));
}
BENCHMARK(reachableSpansInTheHalfGrid);
