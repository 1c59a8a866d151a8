#pragma once

#include "Skerrow/Island/DictationHandshake.h"
#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace skerrow {

class AppNotifications;
class HotkeyService;
class IslandModel;
class PermissionDesk;
class Preferences;
class TeleprompterService;

/// The island's keyboard: the global hotkeys it registers and its reactions to them, the keys typed into the open
/// island, and the dictate hotkey's request. The composition root makes it beside the island model, which it
/// opens, closes and switches through the model's own interface.
class IslandKeys : public QObject {
    Q_OBJECT

public:
    struct Context {
        IslandModel& island;
        HotkeyService& hotkeys;
        /// The waiting requests the approve and deny keys answer.
        PermissionDesk& permissions;
        /// Takes the keys first while it reads.
        TeleprompterService& prompter;
        /// Read for the stored combinations on every `apply`.
        Preferences& defaults;
        AppNotifications& notifications;
        std::shared_ptr<Scheduling> scheduler;
        std::function<Date()> now;
    };

    explicit IslandKeys(Context context, QObject* parent = nullptr);
    ~IslandKeys() override;

    /// Recomputes the registered hotkeys from the stored combinations, the modules and the waiting requests;
    /// `pending` says whether a request waits (nothing: look).
    void apply(std::optional<bool> pending = std::nullopt);
    void hotkeyPressed(HotkeyAction action);
    /// A key typed into the island (a key code as the combinations store it); answers whether it was used.
    bool keyPressed(int keyCode, bool command);
    /// The dictate hotkey's request, for the Sessions tab's message field.
    DictationHandshake& dictation() const { return *m_dictation; }

private:
    void recording(bool recording);
    void answer(bool allowing);
    void dictate();
    /// Opens the island and gives it the keyboard.
    void openFocused();

    IslandModel& m_island;
    HotkeyService& m_hotkeys;
    PermissionDesk& m_permissions;
    TeleprompterService& m_prompter;
    Preferences& m_preferences;
    AppNotifications& m_notifications;
    const std::function<Date()> m_now;
    DictationHandshake* const m_dictation;
    /// A combination is being recorded: nothing is grabbed meanwhile.
    bool m_paused = false;
};

}  // namespace skerrow
