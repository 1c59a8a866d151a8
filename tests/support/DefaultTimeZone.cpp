/*
 * Swaps ICU's process-wide default time zone and puts the saved one back on destruction, so
 * instances that overlap have to end in reverse order.
 */
#include "tests/support/DefaultTimeZone.h"

#include <unicode/timezone.h>

namespace skerrow::test {

struct DefaultTimeZone::Saved {
    std::unique_ptr<icu::TimeZone> zone;
};

DefaultTimeZone::DefaultTimeZone(const char* identifier)
    : m_saved(std::make_unique<Saved>(Saved{std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault())}))
{
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
}

DefaultTimeZone::~DefaultTimeZone() { icu::TimeZone::adoptDefault(m_saved->zone.release()); }

}  // namespace skerrow::test
