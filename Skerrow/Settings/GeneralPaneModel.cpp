/*
 * Backs the general settings page by translating between stored values and what its pickers show,
 * and by passing its buttons on to the services in Context. Pickers work by position: a getter
 * finds the resolved value's index in an allCases list, and the matching choose method writes the
 * raw value found at that index. Setters emit nothing themselves; the page hears of a change when
 * the store or service signals it and the constructor's connections forward that. Optional
 * services may be null, and each use of them checks first. The hotkey and server sections are
 * child objects, destroyed with the page.
 */
#include "Skerrow/Settings/GeneralPaneModel.h"

#include "Skerrow/Features/Notes/NotesMirrorService.h"
#include "Skerrow/Island/IslandHideState.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/AutostartEntry.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/ShortTime.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/HotkeysSectionModel.h"
#include "SkerrowKit/Config/LoginItemState.h"
#include "SkerrowKit/Features/Downloads/DownloadsFolder.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Support/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

namespace skerrow {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

// m_context is declared first and filled first: the initialisers after it read from m_context,
// because the parameter has already been moved from. A missing server leaves its section null,
// which is how the page knows to leave it out.
GeneralPaneModel::GeneralPaneModel(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_login(&m_context.loginItem),
      m_hotkeys(new HotkeysSectionModel(m_context.store, m_context.notifications, m_context.hotkeys, this)),
      m_localModel(m_context.modelServer ? new LocalModelSectionModel(m_context.store, *m_context.modelServer, this)
                                         : nullptr),
      m_speechServer(m_context.speechServer ? new LocalModelSectionModel(m_context.store, *m_context.speechServer, this)
                                            : nullptr)
{
    connect(&m_context.store, &PreferencesStore::changed, this, &GeneralPaneModel::preferencesChanged);
    connect(m_login, &LoginItemService::stateChanged, this, &GeneralPaneModel::loginChanged);
    connect(m_login, &LoginItemService::lastErrorChanged, this, &GeneralPaneModel::loginChanged);
    if (m_context.hideState) {
        connect(m_context.hideState, &IslandHideState::changed, this, &GeneralPaneModel::hideChanged);
    }
    if (m_context.configSync) {
        connect(m_context.configSync, &ConfigSync::hasBackupChanged, this, &GeneralPaneModel::canUndoChanged);
    }
    // Looked for at every visit: Gnote may have been installed or removed since.
    if (mirrorAvailable()) {
        // The answer may come after the page has been closed, so the callback holds a QPointer and
        // not a bare this.
        m_context.notesMirror->checkInstalled([self = QPointer(this)](bool installed) {
            // Signals only a real change. The flag starts false, so "installed" gives false ==
            // false and returns at once, while "not installed" sets it to true and tells the page.
            if (!self || self->m_notesAppMissing == !installed) return;
            self->m_notesAppMissing = !installed;
            emit self->notesAppChanged();
        });
    }
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) {
        connect(app, &QGuiApplication::screenAdded, this, &GeneralPaneModel::screensChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &GeneralPaneModel::screensChanged);
        // Coming back to one of the program's windows reads the login item again: the user may have changed the
        // autostart entry elsewhere.
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            // The window is null when focus leaves the program; only a focus that arrives is worth
            // a new read.
            if (window) m_login->refresh();
        });
    }
}

GeneralPaneModel::~GeneralPaneModel() = default;

bool GeneralPaneModel::mirrorAvailable() const { return m_context.notesMirror && m_context.notesMirror->available(); }

bool GeneralPaneModel::islandHidden() const { return m_context.hideState && m_context.hideState->hidden(); }

QString GeneralPaneModel::hiddenHelp() const
{
    // No hide state and a hide without an end both give no time here, and both get the open-ended
    // sentence.
    const std::optional<Date> until = m_context.hideState ? m_context.hideState->until() : std::nullopt;
    if (!until) return text(L("Fica escondida até você mostrar."));
    return text(L("Volta às %@.", shortTime(*until).toStdString()));
}

void GeneralPaneModel::showIsland()
{
    if (m_context.hideState) m_context.hideState->show();
}

QStringList GeneralPaneModel::touchTitles() const
{
    // These titles are written by hand, while touchIndex() and chooseTouch() count positions in
    // TouchOverrides::allCases. The two orders must stay the same, or the page would show one mode
    // and store another.
    return {text(L("Automático")), text(L("Ligado")), text(L("Desligado"))};
}

int GeneralPaneModel::touchIndex() const
{
    const TouchOverride value = TouchOverrides::resolve(m_context.store.preferences().string(TouchMode::key));
    for (std::size_t i = 0; i < TouchOverrides::allCases.size(); ++i) {
        if (TouchOverrides::allCases[i] == value) return int(i);
    }
    return 0;
}

void GeneralPaneModel::chooseTouch(int index)
{
    // A picker with nothing selected can send -1; such an index is ignored and the stored mode
    // stays.
    if (index < 0 || index >= int(TouchOverrides::allCases.size())) return;
    m_context.store.preferences().set(TouchMode::key,
                                      std::string(TouchOverrides::rawValue(TouchOverrides::allCases[index])));
}

QVariantList GeneralPaneModel::openDelayChoices() const
{
    QVariantList choices;
    for (const double seconds : IslandBehavior::openDelayOptions) choices << seconds;
    return choices;
}

QStringList GeneralPaneModel::openDelayTitles() const
{
    // Built from the same list in the same order as openDelayChoices(), so title i belongs to
    // value i. The close delays are paired the same way.
    QStringList titles;
    for (const double seconds : IslandBehavior::openDelayOptions)
        titles << text(IslandBehavior::openDelayTitle(seconds));
    return titles;
}

QVariantList GeneralPaneModel::closeDelayChoices() const
{
    QVariantList choices;
    for (const double seconds : IslandBehavior::closeDelayOptions) choices << seconds;
    return choices;
}

QStringList GeneralPaneModel::closeDelayTitles() const
{
    QStringList titles;
    for (const double seconds : IslandBehavior::closeDelayOptions) {
        titles << text(IslandBehavior::closeDelayTitle(seconds, AppLocale::current()));
    }
    return titles;
}

QStringList GeneralPaneModel::screenModeTitles() const
{
    QStringList titles;
    for (const ScreenMode mode : ScreenModes::allCases) titles << text(ScreenModes::title(mode));
    return titles;
}

int GeneralPaneModel::screenModeIndex() const
{
    const Preferences& preferences = m_context.store.preferences();
    auto stored = preferences.string(ScreenModes::key);
    // An empty stored mode counts as none, so that resolve can fall back on the screen name. The
    // views passed to it point into stored and name, which live until the function returns.
    if (stored && stored->empty()) stored.reset();
    const auto name = preferences.string(IslandBehavior::screenKey);
    const ScreenMode mode = ScreenModes::resolve(stored ? std::optional<std::string_view>(*stored) : std::nullopt,
                                                 name ? std::optional<std::string_view>(*name) : std::nullopt);
    for (std::size_t i = 0; i < ScreenModes::allCases.size(); ++i) {
        if (ScreenModes::allCases[i] == mode) return int(i);
    }
    return 0;
}

void GeneralPaneModel::chooseScreenMode(int index)
{
    if (index < 0 || index >= int(ScreenModes::allCases.size())) return;
    m_context.store.preferences().set(ScreenModes::key,
                                      std::string(ScreenModes::rawValue(ScreenModes::allCases[index])));
}

QStringList GeneralPaneModel::screenChoices() const
{
    // The first entry is the empty name, meaning no particular screen. It is there even with no
    // screen attached, which is what lets screenTitles() replace element 0 without a check. With
    // screens DP-1 and HDMI-1 the names are "", "DP-1", "HDMI-1" and the titles "Automático",
    // "DP-1", "HDMI-1".
    QStringList names{QString()};
    for (const QScreen* screen : QGuiApplication::screens()) names << screen->name();
    return names;
}

QStringList GeneralPaneModel::screenTitles() const
{
    QStringList titles = screenChoices();
    titles[0] = text(L("Automático"));
    return titles;
}

QString GeneralPaneModel::loginHelp() const
{
    // The most pressing text wins: the last error, then a note on the current state, and the plain
    // description only when there is neither.
    if (const auto& error = m_login->lastError()) return text(*error);
    if (const auto note = LoginItemStates::note(m_login->state())) return text(*note);
    return text(L("Abre o Brimlet ao entrar na sessão."));
}

void GeneralPaneModel::setLogin(bool on) { m_login->set(on); }

// Raises another object's signal: the page asks for the checklist and does not open it itself.
void GeneralPaneModel::showFirstOpen() { emit m_context.notifications.showFirstOpen(); }

bool GeneralPaneModel::canUndo() const { return m_context.configSync && m_context.configSync->hasBackup(); }

void GeneralPaneModel::undo()
{
    if (m_context.configSync) m_context.configSync->undo();
}

void GeneralPaneModel::quit()
{
    if (m_context.quit) m_context.quit();
}

std::string GeneralPaneModel::downloadsFolder() const
{
    // An absent key and an empty one both mean that the user chose nothing; defaultDownloads()
    // goes back by writing the empty string, and downloadsChosen() applies the same rule. Qt gives
    // an empty path when it can't determine the location, and then Downloads under the home folder
    // is used.
    const auto chosen = m_context.store.preferences().string(DownloadsFolder::key);
    if (chosen && !chosen->empty()) return *chosen;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return (downloads.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : downloads).toStdString();
}

QString GeneralPaneModel::downloadsShown() const
{
    const QFileInfo folder(text(downloadsFolder()));
    // "/data/Music" shows as "Music". A path that ends in a slash, such as "/", has no file name,
    // and the absolute path is shown so the label is never blank.
    return folder.fileName().isEmpty() ? folder.absoluteFilePath() : folder.fileName();
}

bool GeneralPaneModel::downloadsChosen() const
{
    return !m_context.store.preferences().string(DownloadsFolder::key).value_or("").empty();
}

void GeneralPaneModel::chooseDownloads()
{
    if (!m_context.chooseFolder) return;
    // The picker answers through a callback, possibly after the page is gone, hence the QPointer.
    // A cancel arrives as no folder and leaves the earlier choice alone; the current folder is
    // only where the picker starts.
    QPointer<GeneralPaneModel> self(this);
    m_context.chooseFolder(downloadsFolder(), [self](std::optional<std::string> folder) {
        if (self && folder) self->m_context.store.preferences().set(DownloadsFolder::key, *folder);
    });
}

void GeneralPaneModel::defaultDownloads() { m_context.store.preferences().set(DownloadsFolder::key, std::string()); }

}  // namespace skerrow
