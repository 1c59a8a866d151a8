#pragma once

#include "Skerrow/Settings/HotkeysSectionModel.h"
#include "Skerrow/Settings/LocalModelSectionModel.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

class AppNotifications;
class ConfigSync;
class HotkeyService;
class IslandHideState;
class LocalModelServer;
class NotesMirrorService;
class PreferencesStore;

/// The "Geral" page: the hidden island and the controls whose values are not one plain preference (the touch mode, the screen mode,
/// starting at login, the downloads folder) and the session's buttons. The plain switches and pickers bind their
/// keys directly. A new one is made at every visit of the page, which reads the login item afresh.
class GeneralPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// The user hid the island; the page then offers to show it again.
    Q_PROPERTY(bool islandHidden READ islandHidden NOTIFY hideChanged)
    /// Until when it stays hidden, in words.
    Q_PROPERTY(QString hiddenHelp READ hiddenHelp NOTIFY hideChanged)
    Q_PROPERTY(QStringList touchTitles READ touchTitles CONSTANT)
    Q_PROPERTY(int touchIndex READ touchIndex NOTIFY preferencesChanged)
    Q_PROPERTY(QVariantList openDelayChoices READ openDelayChoices CONSTANT)
    Q_PROPERTY(QStringList openDelayTitles READ openDelayTitles CONSTANT)
    Q_PROPERTY(QVariantList closeDelayChoices READ closeDelayChoices CONSTANT)
    Q_PROPERTY(QStringList closeDelayTitles READ closeDelayTitles CONSTANT)
    Q_PROPERTY(QStringList screenModeTitles READ screenModeTitles CONSTANT)
    /// The mode shown: the stored one, else "Escolher…" when a screen name is stored, else "Todas".
    Q_PROPERTY(int screenModeIndex READ screenModeIndex NOTIFY preferencesChanged)
    /// "" then the name of every screen attached now, and their titles ("Automático" first).
    Q_PROPERTY(QStringList screenChoices READ screenChoices NOTIFY screensChanged)
    Q_PROPERTY(QStringList screenTitles READ screenTitles NOTIFY screensChanged)
    Q_PROPERTY(bool loginOn READ loginOn NOTIFY loginChanged)
    Q_PROPERTY(bool loginAvailable READ loginAvailable NOTIFY loginChanged)
    Q_PROPERTY(QString loginHelp READ loginHelp NOTIFY loginChanged)
    /// A backup of the configuration file exists to go back to.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    /// The name of the folder the downloads watch uses, and whether the user chose it.
    Q_PROPERTY(QString downloadsShown READ downloadsShown NOTIFY preferencesChanged)
    Q_PROPERTY(bool downloadsChosen READ downloadsChosen NOTIFY preferencesChanged)
    Q_PROPERTY(skerrow::HotkeysSectionModel* hotkeys READ hotkeys CONSTANT)
    /// Null without a model server to set.
    Q_PROPERTY(skerrow::LocalModelSectionModel* localModel READ localModel CONSTANT)
    /// Null without a speech server to set.
    Q_PROPERTY(skerrow::LocalModelSectionModel* speechServer READ speechServer CONSTANT)
    /// The quick note can be copied into Gnote; without it the switch stays off.
    Q_PROPERTY(bool mirrorAvailable READ mirrorAvailable CONSTANT)
    /// Gnote was looked for and is not installed.
    Q_PROPERTY(bool notesAppMissing READ notesAppMissing NOTIFY notesAppChanged)

public:
    struct Context {
        PreferencesStore& store;
        AppNotifications& notifications;
        /// Starting the program at login, which the page switches.
        LoginItemService& loginItem;
        /// The island's grabs, to tell a combination another program holds; may be null.
        HotkeyService* hotkeys = nullptr;
        /// Null when the configuration file is not synced: no undo then.
        ConfigSync* configSync = nullptr;
        /// The island's hide by hand; null leaves the island shown as far as the page knows.
        IslandHideState* hideState = nullptr;
        /// The assistant's model server; null leaves its section out.
        LocalModelServer* modelServer = nullptr;
        /// Dictation's speech server; null leaves its section out.
        LocalModelServer* speechServer = nullptr;
        /// The quick note's mirror, whose switch the page shows; null leaves it off.
        NotesMirrorService* notesMirror = nullptr;
        /// The folder picker: a start folder, then the chosen folder or nothing on cancel.
        std::function<void(const std::optional<std::string>&, std::function<void(std::optional<std::string>)>)>
            chooseFolder;
        std::function<void()> quit;
    };

    explicit GeneralPaneModel(Context context, QObject* parent = nullptr);
    ~GeneralPaneModel() override;

    bool islandHidden() const;
    QString hiddenHelp() const;
    QStringList touchTitles() const;
    int touchIndex() const;
    QVariantList openDelayChoices() const;
    QStringList openDelayTitles() const;
    QVariantList closeDelayChoices() const;
    QStringList closeDelayTitles() const;
    QStringList screenModeTitles() const;
    int screenModeIndex() const;
    QStringList screenChoices() const;
    QStringList screenTitles() const;
    bool loginOn() const { return m_login->isOn(); }
    bool loginAvailable() const { return m_login->state() != LoginItemState::unavailable; }
    QString loginHelp() const;
    bool canUndo() const;
    QString downloadsShown() const;
    bool downloadsChosen() const;
    HotkeysSectionModel* hotkeys() const { return m_hotkeys; }
    LocalModelSectionModel* localModel() const { return m_localModel; }
    LocalModelSectionModel* speechServer() const { return m_speechServer; }
    bool mirrorAvailable() const;
    bool notesAppMissing() const { return m_notesAppMissing; }
    LoginItemService& loginItem() { return *m_login; }

    Q_INVOKABLE void showIsland();
    Q_INVOKABLE void chooseTouch(int index);
    /// Writes the mode; the screen name stays.
    Q_INVOKABLE void chooseScreenMode(int index);
    Q_INVOKABLE void setLogin(bool on);
    /// Reads the login item again, as when the user comes back from elsewhere.
    Q_INVOKABLE void refreshLogin() { m_login->refresh(); }
    Q_INVOKABLE void showFirstOpen();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void chooseDownloads();
    Q_INVOKABLE void defaultDownloads();

    /// The folder the downloads watch uses: the chosen one, else the user's Downloads folder.
    std::string downloadsFolder() const;

signals:
    void hideChanged();
    void preferencesChanged();
    void screensChanged();
    void loginChanged();
    void canUndoChanged();
    void notesAppChanged();

private:
    Context m_context;
    LoginItemService* m_login;
    HotkeysSectionModel* m_hotkeys;
    LocalModelSectionModel* m_localModel = nullptr;
    LocalModelSectionModel* m_speechServer = nullptr;
    bool m_notesAppMissing = false;
};

}  // namespace skerrow
