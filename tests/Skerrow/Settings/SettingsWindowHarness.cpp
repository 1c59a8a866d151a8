/*
 * Builds the services behind the preferences window on one preferences store and one scheduler,
 * and wires them into a SettingsWindow that tests can open and inspect. Steps that would reach
 * outside are answered locally: the clock stands still, the folder chooser and the note command
 * reply at once, and sounds are collected in a list. open shows the window and waits for its page,
 * and page returns that page only once it has faded in. The free functions look up items, scroll
 * them into view and click them with real mouse events.
 */
#include "tests/Skerrow/Settings/SettingsWindowHarness.h"

#include "Skerrow/Island/IslandPreviewModel.h"

#include "tests/Skerrow/Settings/OtherAgentHooks.h"
#include "tests/support/DrawnItems.h"
#include "tests/support/QtTestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

namespace skerrow::test {
namespace {

// One unchanging instant for the services that take a clock, so nothing that depends on the time
// differs between runs.
Date fixedNow() { return Date{1'800'000'000}; }

}  // namespace

// With secrets null, the phone service uses the harness's in-memory store. The callbacks that
// capture this read the harness when they are called, so a test can change gnoteInstalled after
// construction and the next question gets the new answer.
SettingsWindowHarness::SettingsWindowHarness(SecretStore* secrets, WebSession::Configuration web)
    : m_store((m_home.configFolder() / "preferences.json").string()),
      m_desk(*m_scheduler, fixedNow),
      m_feeds(m_store.preferences(), UserFolders::fromEnvironment(), *m_scheduler, fixedNow),
      m_sessions(m_store.preferences(), UserFolders::fromEnvironment(), *m_scheduler, fixedNow, m_desk,
                 m_feeds.feeds()),
      m_claudeHooks(UserFolders::fromEnvironment().home, ClaudeHookService::applicationHelperPath(), fixedNow),
      m_agentHooks(std::make_unique<OtherAgentHooks>(AgentHookContext::forApplication(UserFolders::fromEnvironment()))),
      m_web(std::move(web)),
      m_phonePush(m_store.preferences(), secrets ? *secrets : m_memorySecrets, m_web, fixedNow),
      m_reminders({.defaults = m_store.preferences(),
                   .scheduler = *m_scheduler,
                   .clock = fixedNow,
                   .chooseFolder =
                       [this](const std::optional<std::string>&, std::function<void(std::optional<std::string>)> done) {
                           // Answers before the call returns and ignores the folder offered as a
                           // starting point, so no dialog opens.
                           done(remindersFolder().string());
                       },
                   .suggestedFolder = "",
                   .worker = nullptr}),
      m_modelServer({.preferences = m_store.preferences(), .scheduler = *m_scheduler}),
      m_speechServer(
          {.preferences = m_store.preferences(), .scheduler = *m_scheduler, .use = ModelServerUse::dictation}),
      m_notesMirror(
          {.defaults = m_store.preferences(),
           .scheduler = *m_scheduler,
           .clock = fixedNow,
           .note = QuickNoteStore::note(UserFolders::fromEnvironment()),
           .run =
               [](const std::string&, const std::optional<std::string>&, std::function<void(NotesRunResult)> done) {
                   done({"note://gnote/1", std::nullopt});
               },
           .installed = [this](std::function<void(bool)> done) { done(gnoteInstalled); }})
{
    m_reminders.setActive(true);
    // Connected before the window is built, so that an error from the hook service reaches the
    // sessions service from the start.
    QObject::connect(&m_claudeHooks, &ClaudeHookService::errorReported, &m_sessions, &SessionsService::reportError);
    QObject::connect(&m_claudeHooks, &ClaudeHookService::statusLineRemoved, &m_sessions,
                     &SessionsService::forgetRateLimits);
    m_window = std::make_unique<SettingsWindow>(SettingsWindow::Context{
        .preferences = m_store,
        .folders = UserFolders::fromEnvironment(),
        .notifications = m_notifications,
        .displayOptions = m_options,
        .sessions = m_sessions,
        .claudeHooks = m_claudeHooks,
        .phonePush = m_phonePush,
        .agentHooks = m_agentHooks->services(),
        .scheduler = m_scheduler,
        .preview = new IslandPreviewModel(m_store, m_scheduler, {1920, 1080}, [] { return false; }),
        .hideState = &m_hideState,
        .modelServer = &m_modelServer,
        .speechServer = &m_speechServer,
        .notesMirror = &m_notesMirror,
        .playSound = [this](std::vector<std::uint8_t> wav) { m_played.push_back(std::move(wav)); },
        .reminders = &m_reminders,
        // No known program path, as a build in a clone: the switch says why it is off.
        .loginItem = [this]() -> LoginItemService& {
            // Built at the first request and kept, so later calls return the same service and its
            // state.
            if (!m_login) {
                const UserFolders folders = UserFolders::fromEnvironment();
                m_login = std::make_unique<LoginItemService>(
                    m_store.preferences(), AutostartEntry(folders.configHome() + "/autostart", ""), "", folders.home);
            }
            return *m_login;
        }});
}

SettingsWindowHarness::~SettingsWindowHarness()
{
    // The window goes first, while the services its pages use are still alive; the sessions are
    // suspended once nothing shows them.
    m_window.reset();
    m_sessions.suspend();
}

QQuickView& SettingsWindowHarness::open(const QString& section)
{
    m_window->openSection(section);
    QQuickView& view = *m_window->window();
    // Pixels and mouse clicks need a window that is really on screen. The checks here are EXPECTs
    // because the function has to return a reference even when one fails.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(model().section(), section);
    EXPECT_TRUE(waitUntil([&] { return page() != nullptr; }));
    return view;
}

QQuickItem* SettingsWindowHarness::page()
{
    if (!m_window->window()) return nullptr;
    QQuickItem* host = findItem(m_window->window()->contentItem(), "pageHost");
    if (!host || host->childItems().isEmpty()) return nullptr;
    // The newest page is the last child, with any page still leaving before it. During a fade, say
    // at opacity 0.5, the result is null and not the old page, so callers poll until it is set.
    QQuickItem* frame = host->childItems().last();
    return frame->opacity() == 1 ? findItem(frame, "page") : nullptr;
}

QStringList SettingsWindowHarness::viewWarnings()
{
    QStringList warnings = takeWarnings();
    // Qt's platform plugins, such as the offscreen one, print this for window calls they do not
    // implement. It says nothing about the pages, so it is dropped.
    warnings.removeIf([](const QString& warning) { return warning.startsWith("This plugin does not support"); });
    return warnings;
}

QQuickItem* findItem(QQuickItem* root, const QString& name) { return findDrawn(root, name); }

void reveal(QQuickItem* item)
{
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        // Compared by class name, which works without Qt's private headers. Only the nearest
        // Flickable is scrolled; an item inside none is left where it is.
        if (!up->inherits("QQuickFlickable")) continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        if (!content) return;
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        // The furthest the content can scroll, kept at 0 when it is shorter than the view, as
        // std::clamp needs a lower bound no greater than the upper. With content 1200 and view 500
        // the limit is 700: an item at 300 scrolls to 260, one at 900 to 700, and one at 20 to 0.
        const qreal most = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
        up->setProperty("contentY", std::clamp<qreal>(top - 40, 0, most));
        QCoreApplication::processEvents();
        return;
    }
}

void click(QQuickItem* item)
{
    // A failed ASSERT leaves click but not the calling test, which goes on to its next line.
    ASSERT_TRUE(item);
    const auto centre = [item] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    // A page still laying out has a short content height that holds the scroll back: ask again until the item
    // is in the window. A column moves its rows only at the window's next polish, not when one of them shows or
    // hides, so the point is taken once nothing waits to be laid out.
    ASSERT_TRUE(waitUntil([&] {
        reveal(item);
        if (QQuickTest::qIsPolishScheduled(item->window())) return false;
        const QPointF at = centre();
        return at.x() >= 0 && at.y() >= 0 && at.x() < item->window()->width() && at.y() < item->window()->height();
    })) << item->objectName().toStdString()
        << " never came into the window";
    // The centre is worked out again here, since scrolling and layout may have moved the item
    // during the wait.
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre().toPoint());
}

}  // namespace skerrow::test
