#pragma once

#include "Skerrow/Agents/AgentHookServices.h"
#include "Skerrow/Platform/FileChooser.h"
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace skerrow {

class AppNotifications;
class CalendarService;
class ConfigSync;
class DisplayOptions;
class FileDialogs;
class HotkeyService;
class IslandHideState;
class IslandPreviewModel;
class LocalModelServer;
class LoginItemService;
class NotesMirrorService;
class PhonePushService;
class PlanUsageService;
class PreferencesStore;
class PreferencesViewModel;
class RemindersService;
class ClaudeHookService;
class SessionsService;
class SettingsPreferences;
class ShortcutsService;
class Theme;

/// The preferences window: made on the first request, then only shown and hidden, so the chosen section and the
/// search last as long as the program. Anyone who wants the window, or one section of it, calls `open`.
class SettingsWindow : public QObject {
    Q_OBJECT

public:
    struct Context {
        PreferencesStore& preferences;
        UserFolders folders;
        AppNotifications& notifications;
        DisplayOptions& displayOptions;
        SessionsService& sessions;
        ClaudeHookService& claudeHooks;
        PhonePushService& phonePush;
        /// The other agents' hook services, which the Agents page connects.
        AgentHookServices agentHooks;
        std::shared_ptr<Scheduling> scheduler;
        /// The island preview's model, owned by the window from then on; may be null.
        IslandPreviewModel* preview = nullptr;
        /// Puts the window's theme on the route of a preference change; may be empty.
        std::function<void(Theme&)> followTheme;
        /// The island's line of the diagnostics report.
        std::function<std::string()> islandState = [] { return std::string("unavailable"); };
        /// How the windows draw and why, for the report.
        std::string renderer = "unknown";
        /// The island's grabs, which the hotkeys section checks; may be null.
        HotkeyService* hotkeys = nullptr;
        /// The configuration file's sync, whose backup the General page can put back; may be null.
        ConfigSync* configSync = nullptr;
        /// The island's hide by hand, which the General page offers to undo; may be null.
        IslandHideState* hideState = nullptr;
        /// The assistant's model server, which the General page sets and tests; may be null.
        LocalModelServer* modelServer = nullptr;
        /// Dictation's speech server, which the General page sets and tests; may be null.
        LocalModelServer* speechServer = nullptr;
        /// The quick note's mirror, whose switch the General page shows; may be null.
        NotesMirrorService* notesMirror = nullptr;
        /// Plays a WAV file image, stopping the one before: the Timer page's preview of a sound.
        std::function<void(std::vector<std::uint8_t>)> playSound;
        /// The calendars the Início page lists and the Privacy page tells the access of; may be null.
        CalendarService* calendar = nullptr;
        /// The reminder lists the Início page lists; may be null.
        RemindersService* reminders = nullptr;
        /// The Shortcuts tab's items, which their page edits; may be null, and the page then lists none.
        ShortcutsService* shortcuts = nullptr;
        /// Whether the plan usage reads the Claude Code login; may be null.
        PlanUsageService* plan = nullptr;
        /// Starting the program at login, made by its owner when the General page first asks.
        std::function<LoginItemService&()> loginItem;
        /// The island's screen, where the window opens.
        std::function<QScreen*()> screen = [] { return QGuiApplication::primaryScreen(); };
        /// The open island's frame on that screen, which the window leaves in view where the screen has room.
        std::function<QRect()> islandFrame = [] { return QRect(); };
        /// Every file dialog of the pages; may be null, and their choose buttons then do nothing.
        FileDialogs* dialogs = nullptr;
    };

    explicit SettingsWindow(Context context, QObject* parent = nullptr);
    ~SettingsWindow() override;

    /// Null until the first `open`.
    QQuickView* window() const { return m_window; }
    PreferencesViewModel* model() const { return m_model; }

public slots:
    /// Brings the window forward, made and faded in when it was not on screen.
    void open();
    /// Opens the window on a section by its raw value ("agents", "modules"…); an unknown name only opens it.
    void openSection(const QString& section);

private:
    void create();
    /// A file dialog of the pages, through the app's dialogs.
    void choose(const FileRequest& request, FileChooser::Answer done) const;
    std::function<void(const std::optional<std::string>&, std::function<void(std::optional<std::string>)>)>
    folderChooser() const;

    Context m_context;
    SettingsPreferences* m_preferences = nullptr;
    PreferencesViewModel* m_model = nullptr;
    std::unique_ptr<Theme> m_theme;
    QPointer<QQuickView> m_window;
};

}  // namespace skerrow
