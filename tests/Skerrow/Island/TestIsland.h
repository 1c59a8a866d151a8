#pragma once

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Shell/ServiceGraph.h"

#include <memory>

namespace skerrow::test {

/// The composition root with its island, as the island's tests drive them: `->` reaches the island model,
/// `services()` its neighbours.
struct TestIsland {
    std::unique_ptr<ServiceGraph> graph;

    IslandModel* operator->() const { return &graph->island(); }
    IslandModel& operator*() const { return graph->island(); }
    ServiceGraph& services() const { return *graph; }
};

}  // namespace skerrow::test
