/*
 * Loads QML given as text into a real window, so that tests can send it input, read its pixels and
 * look up its items. The constructor ties a theme to preferences and a clock that the test
 * controls; show() then puts one item at a time on display and waits for the window to be exposed
 * and active. Grabs and scene points are taken from that window afterwards.
 */
#include "tests/Skerrow/Design/DesignHarness.h"

#include "tests/support/QtTestSupport.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

// Links in the statically built QML module; without it, "import Skerrow.Design" in the test QML
// has no plugin to resolve to.
Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)

namespace skerrow::test {

// The theme reads m_now through the lambda at each call, so setNow() counts from the next time it
// asks. The start is midnight plus 12 hours: noon.
DesignHarness::DesignHarness(Preferences* preferences)
    : m_preferences(preferences ? preferences : &m_memory),
      m_calendar(*Calendar::inTimeZone("America/Sao_Paulo")),
      m_now(*m_calendar.date(2027, 7, 15) + 12 * 3600.0),
      m_theme(std::make_unique<Theme>(*m_preferences, m_options, m_calendar, [this] { return m_now; })),
      m_followTheme(*m_preferences, Theme::preferenceKeys, [this] { m_theme->refresh(); })
{
    m_window.setColor(Qt::black);
    m_window.resize(400, 300);
}

DesignHarness::~DesignHarness()
{
    m_root.reset();
    m_window.close();
}

QQuickItem* DesignHarness::show(const QByteArray& qml, int width, int height)
{
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Harness.qml")));
    QObject* object = component.create();
    auto* item = qobject_cast<QQuickItem*>(object);
    // Catches both a failed load (null) and a root that is no QQuickItem, which must be deleted
    // here.
    if (!item) {
        ADD_FAILURE() << "the QML did not load: " << component.errorString().toStdString();
        delete object;
        return nullptr;
    }
    // Deletes the item of an earlier show(), so pointers into that one are dead from here on.
    m_root.reset(item);
    item->setParentItem(m_window.contentItem());
    m_window.resize(width, height);
    item->setSize(QSizeF(width, height));
    m_window.show();
    m_window.requestActivate();
    waitUntil([this] { return m_window.isExposed() && m_window.isActive(); });
    return item;
}

QImage DesignHarness::grab()
{
    QCoreApplication::processEvents();
    return m_window.grabWindow();
}

void DesignHarness::shot(const QString& name)
{
    const QString folder = qEnvironmentVariable("BRIMLET_TEST_SHOTS");
    if (!folder.isEmpty()) grab().save(folder + "/" + name + ".png");
}

QPoint sceneAt(const QQuickItem* item, double fx, double fy)
{
    // Positioners move their items at a shown window's next polish: the point is read once that has run.
    if (QQuickWindow* window = item->window(); window && window->isExposed()) {
        EXPECT_TRUE(waitUntil([window] { return !QQuickTest::qIsPolishScheduled(window); }));
    }
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

QQuickItem* findItem(QQuickItem* root, const char* objectName)
{
    auto* found = root ? root->findChild<QQuickItem*>(QString::fromLatin1(objectName)) : nullptr;
    if (!found) ADD_FAILURE() << "no item named " << objectName;
    return found;
}

}  // namespace skerrow::test
