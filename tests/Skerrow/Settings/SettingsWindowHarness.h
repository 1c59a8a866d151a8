#pragma once

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/PhonePushService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Notes/NotesMirrorService.h"
#include "Skerrow/Island/IslandHideState.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/LocalModelServer.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/SecretStore.h"
#include "Skerrow/Platform/WebSession.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "Skerrow/Settings/PreferencesViewModel.h"
#include "Skerrow/Settings/SettingsWindow.h"

#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QQuickView>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace skerrow::test {

struct OtherAgentHooks;

/// The real settings window over real services in a temporary home: the preferences file, the sessions
/// service (not started) and Claude Code's hook settings wired as the app wires them, the phone push service on a secret store and web session of the test's choice, and
/// the reminders (active) over a folder the chooser always picks, `remindersFolder`, the assistant's model
/// server and dictation's speech server as the preferences name them, and the quick note's mirror over a Gnote that takes every text and is
/// installed as `gnoteInstalled` says.
class SettingsWindowHarness {
public:
    explicit SettingsWindowHarness(SecretStore* secrets = nullptr,
                                   WebSession::Configuration web = PhonePushService::webConfiguration());
    ~SettingsWindowHarness();

    /// Opens the window on a section and waits until its page is fully shown.
    QQuickView& open(const QString& section = "general");
    /// The item of the page now shown, once it is fully in.
    QQuickItem* page();
    /// The warnings of the views, without the offscreen platform's word on the window's fade.
    static QStringList viewWarnings();

    PreferencesStore& store() { return m_store; }
    Preferences& preferences() { return m_store.preferences(); }
    SessionsService& sessions() { return m_sessions; }
    ClaudeHookService& claudeHooks() { return m_claudeHooks; }
    PhonePushService& phonePush() { return m_phonePush; }
    AppNotifications& notifications() { return m_notifications; }
    DisplayOptions& displayOptions() { return m_options; }
    IslandHideState& hideState() { return m_hideState; }
    RemindersService& reminders() { return m_reminders; }
    LocalModelServer& modelServer() { return m_modelServer; }
    LocalModelServer& speechServer() { return m_speechServer; }
    bool gnoteInstalled = true;
    std::filesystem::path remindersFolder() const { return m_home.path() / "calendars"; }
    /// The sounds the window played, in order.
    const std::vector<std::vector<std::uint8_t>>& played() const { return m_played; }
    SettingsWindow& window() { return *m_window; }
    PreferencesViewModel& model() { return *m_window->model(); }

private:
    TempHome m_home;
    PreferencesStore m_store;
    AppNotifications m_notifications;
    DisplayOptions m_options;
    std::shared_ptr<MainScheduler> m_scheduler = std::make_shared<MainScheduler>();
    PermissionDesk m_desk;
    TestSessionFeeds m_feeds;
    SessionsService m_sessions;
    ClaudeHookService m_claudeHooks;
    std::unique_ptr<OtherAgentHooks> m_agentHooks;
    MemorySecretStore m_memorySecrets;
    WebSession m_web;
    PhonePushService m_phonePush;
    IslandHideState m_hideState;
    RemindersService m_reminders;
    LocalModelServer m_modelServer;
    LocalModelServer m_speechServer;
    NotesMirrorService m_notesMirror;
    std::unique_ptr<LoginItemService> m_login;
    std::vector<std::vector<std::uint8_t>> m_played;
    std::unique_ptr<SettingsWindow> m_window;
};

/// The item of that object name at or under `root`; null when there is none.
QQuickItem* findItem(QQuickItem* root, const QString& name);
/// Scrolls the page so that the item is in view.
void reveal(QQuickItem* item);
/// A click in the middle of the item, scrolled into view first.
void click(QQuickItem* item);

}  // namespace skerrow::test
