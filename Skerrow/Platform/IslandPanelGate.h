#pragma once

#include <functional>

namespace skerrow {

/// Presents modal panels from the island, so that the island neither closes nor stays pinned under them.
class IslandPanelGate {
public:
    /// Runs a modal panel and answers its response.
    using Body = std::function<int()>;

    /// Runs `body` with the island closed and unpinned, and answers what it answered.
    virtual int presentPanel(const Body& body) = 0;

protected:
    ~IslandPanelGate() = default;
};

}  // namespace skerrow
