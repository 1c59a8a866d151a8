#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QQuickWindow;

namespace skerrow::test {

/// Qt warnings and criticals logged since the test began. A test that expects one takes it with `takeWarnings`;
/// any left at the end fail the test.
QStringList takeWarnings();

/// Processes events until `condition` holds or `timeoutMs` passed; returns whether it holds. The default is a
/// bound for the sanitized build on a slow, loaded machine, not a speed: it only lengthens a failing test. A wait
/// for what may not come (a reply held back) names its own shorter bound.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 120000);

/// Processes events until the shown window has drawn a new frame: what a change asked of its items by then (their
/// layout, a list's delegates, the polish of each) is done, however long the machine took. A window that is not
/// shown only has its events processed.
bool nextFrame(QQuickWindow& window);

}  // namespace skerrow::test
