#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace skerrow::test {

/// Qt warnings and criticals logged since the test began. A test that expects one takes it with `takeWarnings`;
/// any left at the end fail the test.
QStringList takeWarnings();

/// Processes events until `condition` holds or `timeoutMs` passed; returns whether it holds. The default is a
/// bound for a loaded machine, not a speed: it only lengthens a failing test.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

}  // namespace skerrow::test
