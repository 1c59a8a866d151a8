#include "Skerrow/Island/TabPickFilter.h"

#include <chrono>

namespace skerrow {
namespace {

/// Unknown names read as Home, the page every request falls back to.
IslandTab tabOf(const QString& name) { return IslandTabs::fromRawValue(name.toStdString()).value_or(IslandTab::home); }

}  // namespace

TabPickFilter::TabPickFilter(QObject* parent)
    : QObject(parent), m_clock([] {
          const auto since = std::chrono::steady_clock::now().time_since_epoch();
          return Date{std::chrono::duration<double>(since).count()};
      })
{
}

bool TabPickFilter::shouldSelect(const QString& tab, const QString& current)
{
    return m_pick.shouldSelect(tabOf(tab), tabOf(current), m_clock());
}

}  // namespace skerrow
