#pragma once

#include "tests/support/DBusMock.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace skerrow::test {

/// The desktop's file chooser portal, as `portal_file_chooser.py` mocks it with python3-dbusmock on a private bus:
/// it notes each call and answers only when told. Stopped when it goes.
class MockFileChooserPortal {
public:
    explicit MockFileChooserPortal(const QString& busAddress);
    ~MockFileChooserPortal();
    MockFileChooserPortal(const MockFileChooserPortal&) = delete;
    MockFileChooserPortal& operator=(const MockFileChooserPortal&) = delete;

    /// Waits until the mock owns the portal's name.
    bool cameUp();
    /// Every call so far: {method, parent_window, title, options, handle}.
    QJsonArray calls();
    /// How many calls wait for an answer.
    int waiting();
    /// Answers the oldest waiting call: 0 with the chosen addresses, 1 cancelled, 2 ended otherwise.
    bool answer(uint code, const QStringList& uris = {});

private:
    QDBusConnection m_bus;
    DBusMock m_mock;
};

}  // namespace skerrow::test
