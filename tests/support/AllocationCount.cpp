#include "tests/support/AllocationCount.h"

// Weak: a build without sanitizers has neither the hooks nor the size query, and counts nothing.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));

namespace skerrow::test {

void countAllocation(std::size_t size, bool freed);

namespace {

thread_local AllocationCount* current = nullptr;

void onMalloc(const volatile void*, std::size_t size)
{
    if (current) countAllocation(size, false);
}

void onFree(const volatile void* pointer)
{
    if (current && pointer) countAllocation(__sanitizer_get_allocated_size(pointer), true);
}

bool installed()
{
    static const bool done = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                             __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return done;
}

}  // namespace

void countAllocation(std::size_t size, bool freed)
{
    for (AllocationCount* count = current; count; count = count->m_outer) {
        if (freed) {
            count->m_held -= static_cast<long long>(size);
            continue;
        }
        ++count->m_allocations;
        count->m_bytes += size;
        count->m_held += static_cast<long long>(size);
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

}  // namespace skerrow::test
