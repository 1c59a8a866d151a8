#pragma once

namespace skerrow {

/// The stamp of the running watch: every start and stop advances it, so a late result of an earlier watch is
/// recognised and dropped.
class WatchGeneration {
public:
    int advance() { return ++m_value; }
    bool isCurrent(int stamp) const { return stamp == m_value; }

    bool operator==(const WatchGeneration&) const = default;

private:
    int m_value = 0;
};

}  // namespace skerrow
