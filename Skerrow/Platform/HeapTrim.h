#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <functional>

namespace skerrow {

/// Gives the system back what the C heap holds free once the open island has stayed closed a while. The pages it
/// showed free their memory into the heap, which keeps it: after every tab was opened once, megabytes.
class HeapTrim {
public:
    /// Seconds the island stays closed before the heap is trimmed.
    static constexpr double delay = 5;
    /// Seconds from the collection to the trim: the objects the collection let go are deleted on a later turn
    /// of the event loop.
    static constexpr double settle = 1;

    /// `trim` gives the free memory back; by default the C library's own trim. The island starts closed: unless
    /// it opens first, the heap is trimmed `delay` seconds after this is made.
    explicit HeapTrim(Scheduling& scheduler, std::function<void()> trim = defaultTrim);
    ~HeapTrim();
    HeapTrim(const HeapTrim&) = delete;
    HeapTrim& operator=(const HeapTrim&) = delete;

    /// A close trims `delay` seconds later, unless the island opens again first.
    void setOpen(bool open);

    /// Run before each trim: the script engine's collection, which frees into the heap what the pages that went
    /// still held, so that the trim can give it back.
    std::function<void()> collect;

private:
    static void defaultTrim();
    void trimIn(double seconds);

    Scheduling& m_scheduler;
    std::function<void()> m_trim;
    CancelAction m_pending;
    Liveness m_alive;
};

}  // namespace skerrow
