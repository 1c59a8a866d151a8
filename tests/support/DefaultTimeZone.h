#pragma once

#include <memory>

namespace skerrow::test {

/// The process's time zone for a test's life, as `Calendar::current()` sees it, and the earlier one back after.
class DefaultTimeZone {
public:
    explicit DefaultTimeZone(const char* identifier);
    ~DefaultTimeZone();
    DefaultTimeZone(const DefaultTimeZone&) = delete;
    DefaultTimeZone& operator=(const DefaultTimeZone&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace skerrow::test
