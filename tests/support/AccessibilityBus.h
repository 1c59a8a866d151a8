#pragma once

#include "tests/support/PrivateBus.h"

#include <QProcess>

#include <filesystem>

namespace skerrow::test {

/// What a screen reader brings to the desktop: a session bus of the test's own with the desktop's accessibility
/// bus on it, switched on, so that Qt's bridge wakes and Qt Quick's items declare themselves. It becomes the
/// process's session bus; make it before anything asks Qt whether accessibility is on.
class AccessibilityBus {
public:
    explicit AccessibilityBus(const std::filesystem::path& folder);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    /// Whether the accessibility bus is up and switched on.
    bool isOn() const { return m_on; }

private:
    PrivateBus m_session;
    QProcess m_launcher;
    bool m_on = false;
};

}  // namespace skerrow::test
