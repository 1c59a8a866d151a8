#pragma once

#include <cstddef>

namespace skerrow::test {

/// Counts the heap allocations the calling thread makes while it lives (through the sanitizers' allocator hooks,
/// so ICU's and the C library's count too): work measured in bytes and calls, not in time. Without a sanitizer
/// runtime nothing is counted and `available()` is false.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    static bool available();

    std::size_t allocations() const { return m_allocations; }
    std::size_t bytes() const { return m_bytes; }
    /// The largest sum of bytes held at once: what was allocated here and not yet freed (frees of memory taken
    /// before the count began lower it too).
    std::size_t peakBytes() const { return m_peak; }
    /// What is held now of that sum: the memory the counted work kept.
    long long heldBytes() const { return m_held; }

private:
    friend void countAllocation(std::size_t size, bool freed);

    AllocationCount* m_outer;
    std::size_t m_allocations = 0;
    std::size_t m_bytes = 0;
    long long m_held = 0;
    std::size_t m_peak = 0;
};

/// The same for every thread of the process at once, for work that passes between threads (a socket's reader
/// and the main thread). One lives at a time.
class ProcessAllocationCount {
public:
    ProcessAllocationCount();
    ~ProcessAllocationCount();
    ProcessAllocationCount(const ProcessAllocationCount&) = delete;
    ProcessAllocationCount& operator=(const ProcessAllocationCount&) = delete;

    std::size_t allocations() const;
    std::size_t bytes() const;
    /// The largest sum of bytes held at once by all threads together, as `AllocationCount::peakBytes`.
    std::size_t peakBytes() const;
    long long heldBytes() const;
};

}  // namespace skerrow::test
