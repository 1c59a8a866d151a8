#pragma once

#include "Skerrow/Design/Theme.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/DrawnItems.h"
#include "tests/support/PreferenceFollow.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace skerrow::test {

/// A theme on its own preferences and display options (re-read on a change of its keys, as the app's route does),
/// a QML engine that sees it, and an offscreen window to show items in. The date is 15 July 2027 in São Paulo
/// unless a test moves it: no look by the calendar.
class DesignHarness {
public:
    explicit DesignHarness(Preferences* preferences = nullptr);
    ~DesignHarness();

    Preferences& preferences() { return *m_preferences; }
    DisplayOptions& options() { return m_options; }
    Theme& theme() { return *m_theme; }
    QQmlEngine& engine() { return m_engine; }
    QQuickWindow& window() { return m_window; }
    const Calendar& calendar() const { return m_calendar; }
    void setNow(Date now) { m_now = now; }

    /// Makes the QML (which imports what it needs) and shows it in the window; null and a failure when it does
    /// not load.
    QQuickItem* show(const QByteArray& qml, int width = 400, int height = 300);

    /// A grab of the window's contents.
    QImage grab();
    /// Keeps a grab as "<name>.png" where BRIMLET_TEST_SHOTS names a folder, to be looked at; else nothing.
    void shot(const QString& name);

private:
    MemoryPreferences m_memory;
    Preferences* m_preferences;
    DisplayOptions m_options;
    Calendar m_calendar;
    Date m_now;
    std::unique_ptr<Theme> m_theme;
    PreferenceFollow m_followTheme;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

/// A point of the item in its scene: (0.5, 0.5) is its centre.
QPoint sceneAt(const QQuickItem* item, double fx = 0.5, double fy = 0.5);

/// The item of that object name under `root`; fails the test when there is none.
QQuickItem* findItem(QQuickItem* root, const char* objectName);

}  // namespace skerrow::test
