#pragma once

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/GlobalPointer.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Shell/AppDelegate.h"
#include "Skerrow/Shell/ServiceGraph.h"

#include "tests/support/FakeFileChooser.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>

namespace skerrow::test {

/// The running application, launched on the offscreen screen in a temporary home, its closed island placed.
class LaunchedApp : public testing::Test {
protected:
    void SetUp() override
    {
        // A new user's first start opens the island on its checklist; the other cases start as a returning user.
        if (!newUser()) {
            preferences.preferences().set("firstOpenStatus", std::string("dismissed"));
            preferences.preferences().set("whatsNewSeenVersion", std::string("0.1.0"));
        }
        // The offscreen pointer stays where the last case left it, or wherever the platform starts it: away from
        // the island, so that no hover opens or closes it under a case.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomLeft());
        const auto scheduler = std::make_shared<MainScheduler>();
        ServiceGraph::Context context{.defaults = preferences.preferences(),
                                      .folders = folders,
                                      .notifications = notifications,
                                      .scheduler = scheduler,
                                      .arguments = {"brimlet"},
                                      .now = wallClock,
                                      .fileChooser = chooser};
        configure(context);
        services = std::make_unique<ServiceGraph>(std::move(context));
        delegate = std::make_unique<AppDelegate>(AppDelegate::Context{*services,
                                                                      preferences,
                                                                      folders,
                                                                      notifications,
                                                                      {"brimlet"},
                                                                      workspace,
                                                                      scheduler,
                                                                      displayOptions,
                                                                      desktopWindows,
                                                                      pointer,
                                                                      engine});
        delegate->launch();
        ASSERT_TRUE(waitUntil([&] { return panel().islandRect().width() == 212; }));
    }
    void TearDown() override
    {
        // The offscreen platform can neither raise nor shape windows, and says so each time.
        for (const QString& warning : takeWarnings()) {
            if (!warning.startsWith("This plugin does not support")) ADD_FAILURE() << warning.toStdString();
        }
    }

    virtual bool newUser() const { return false; }
    /// What a case changes of the app's surroundings before it starts.
    virtual void configure(ServiceGraph::Context&) {}

    IslandModel& model() { return delegate->model(); }
    IslandPanel& panel() { return *delegate->panel(); }

    TempHome home;
    UserFolders folders = UserFolders::fromEnvironment();
    PreferencesStore preferences{folders.configFolder() + "/preferences.json"};
    AppNotifications notifications;
    WorkspaceEvents workspace;
    DisplayOptions displayOptions;
    DesktopWindows desktopWindows{"Brimlet"};
    GlobalPointer pointer;
    QQmlEngine engine;
    /// Every file dialog of the app, answered by the test.
    std::shared_ptr<FakeFileChooser> chooser = std::make_shared<FakeFileChooser>();
    std::unique_ptr<ServiceGraph> services;
    std::unique_ptr<AppDelegate> delegate;
};

}  // namespace skerrow::test
