/*
 * Feeds two separate heap tallies from one pair of sanitizer hooks: a chain of nested counters for
 * each thread, and one set of atomics for the whole process. The first counter made installs the
 * hooks, which then stay in place and do little while no counter lives. If they cannot be
 * installed, the constructors change nothing and the tallies stay at zero.
 */
#include "tests/support/AllocationCount.h"

#include <atomic>

// Weak: a build without sanitizers has neither the hooks nor the size query, and counts nothing.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));

namespace skerrow::test {

void countAllocation(std::size_t size, bool freed);

namespace {

// The innermost live counter of this thread; `m_outer` links it to those around it. Counters must
// therefore end in the reverse order of their making, on the thread that made them.
thread_local AllocationCount* current = nullptr;

/// The process-wide count lives in static storage: a hook that runs on another thread just as the count ends
/// still touches valid memory.
struct ProcessTotals {
    std::atomic<bool> on{false};
    std::atomic<std::size_t> allocations{0};
    std::atomic<std::size_t> bytes{0};
    std::atomic<long long> held{0};
    std::atomic<long long> peak{0};
} totals;

void countInProcess(std::size_t size, bool freed)
{
    if (freed) {
        totals.held.fetch_sub(static_cast<long long>(size), std::memory_order_relaxed);
        return;
    }
    totals.allocations.fetch_add(1, std::memory_order_relaxed);
    totals.bytes.fetch_add(size, std::memory_order_relaxed);
    const long long held = totals.held.fetch_add(static_cast<long long>(size), std::memory_order_relaxed) +
                           static_cast<long long>(size);
    long long peak = totals.peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `peak`, so the loop ends once another thread has stored a higher
    // one. With 300 held and a peak of 200, a rival's 350 makes the exchange fail, and 300 > 350
    // stops the loop.
    while (held > peak && !totals.peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {}
}

void onMalloc(const volatile void*, std::size_t size)
{
    if (current) countAllocation(size, false);
    if (totals.on.load(std::memory_order_relaxed)) countInProcess(size, false);
}

void onFree(const volatile void* pointer)
{
    if (!pointer) return;
    const bool inProcess = totals.on.load(std::memory_order_relaxed);
    if (!current && !inProcess) return;
    // The hook is given only the pointer, so the size must be asked for while the allocator still
    // knows the block.
    const std::size_t size = __sanitizer_get_allocated_size(pointer);
    if (current) countAllocation(size, true);
    if (inProcess) countInProcess(size, true);
}

bool installed()
{
    // The static makes the installation happen once, however many counters are made. The weak
    // symbols are tested first, as calling an absent one would jump to null.
    static const bool done = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                             __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return done;
}

}  // namespace

void countAllocation(std::size_t size, bool freed)
{
    // An allocation counts in every enclosing counter too: 100 bytes taken under two nested
    // counters add 100 to both.
    for (AllocationCount* count = current; count; count = count->m_outer) {
        if (freed) {
            count->m_held -= static_cast<long long>(size);
            continue;
        }
        ++count->m_allocations;
        count->m_bytes += size;
        count->m_held += static_cast<long long>(size);
        // `m_held` drops below zero when memory from before the count is freed. The sign is tested
        // first, because a cast of -1 would become an enormous peak.
        if (count->m_held > 0 && static_cast<std::size_t>(count->m_held) > count->m_peak) {
            count->m_peak = static_cast<std::size_t>(count->m_held);
        }
    }
}

AllocationCount::AllocationCount() : m_outer(current)
{
    if (installed()) current = this;
}

AllocationCount::~AllocationCount()
{
    if (current == this) current = m_outer;
}

bool AllocationCount::available() { return installed(); }

ProcessAllocationCount::ProcessAllocationCount()
{
    if (!installed()) return;
    totals.allocations = 0;
    totals.bytes = 0;
    totals.held = 0;
    totals.peak = 0;
    totals.on = true;
}

ProcessAllocationCount::~ProcessAllocationCount() { totals.on = false; }

std::size_t ProcessAllocationCount::allocations() const { return totals.allocations; }
std::size_t ProcessAllocationCount::bytes() const { return totals.bytes; }
std::size_t ProcessAllocationCount::peakBytes() const { return static_cast<std::size_t>(totals.peak.load()); }
long long ProcessAllocationCount::heldBytes() const { return totals.held; }

}  // namespace skerrow::test
