#pragma once

#include "Skerrow/Platform/DesktopEntries.h"
#include "SkerrowKit/Features/Shortcuts/ShortcutAddress.h"
#include "SkerrowKit/Features/Shortcuts/ShortcutList.h"
#include "SkerrowKit/Features/Tray/FolderDrop.h"
#include "SkerrowKit/Support/Geometry.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The user's shortcut tiles: stored under "shortcutItems", added from files and links, opened by kind, and
/// files dropped on a folder tile moved or copied into it with five seconds to undo.
class ShortcutsService : public QObject {
    Q_OBJECT

public:
    /// Where the open panel starts: the installed applications.
    static constexpr const char* applicationsFolder = "/usr/share/applications";

    /// What the address dialog was given.
    struct AddressAnswer {
        std::string address;
        std::string name;
    };

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        /// The installed applications.
        DesktopEntries applications;
        /// Used off the main thread by the drops and their undo.
        FolderDrop::Files& files;
        /// Opens a file, a folder or a link with the desktop's opener; whether it started.
        std::function<bool(const std::string& url)> open;
        /// Starts an installed application by its desktop file.
        std::function<bool(const std::string& desktopFile)> launch;
        /// Whether Alt is held now: a drop then copies.
        std::function<bool()> copyHeld = [] { return false; };
        /// The open panel for apps, folders and files, shown without blocking: later, the chosen paths, none
        /// when cancelled.
        std::function<void(std::function<void(std::vector<std::string>)>)> chooseFiles =
            [](std::function<void(std::vector<std::string>)> done) { done({}); };
        /// The address dialog, shown without blocking: later, what was typed, nothing when cancelled.
        std::function<void(std::function<void(std::optional<AddressAnswer>)>)> askAddress =
            [](std::function<void(std::optional<AddressAnswer>)> done) { done(std::nullopt); };
    };

    explicit ShortcutsService(Context context, QObject* parent = nullptr);

    const ShortcutList& list() const { return m_list; }
    /// Changes the list in place (a tile's move or removal) and stores it.
    void change(const std::function<void(ShortcutList&)>& edit);
    const std::optional<std::string>& lastError() const { return m_lastError; }
    const std::optional<std::string>& moveNotice() const { return m_moveNotice; }
    const std::optional<std::string>& dropFolderID() const { return m_dropFolderID; }

    /// Absolute paths are files, folders or applications; any other text is a link, kept when it is a web or
    /// mail address.
    void add(const std::vector<std::string>& dropped);
    bool addAddress(std::string_view text, std::optional<std::string_view> name, bool webOnly);
    void addAction(ShortcutAction action);
    /// The open panel; once answered, what was chosen is added.
    void chooseFiles();
    /// The address dialog; once answered, its address is added, also an application's link.
    void chooseAddress();
    /// The installed applications, for the tiles' icons.
    const DesktopEntries& applications() const { return m_context.applications; }
    void open(const ShortcutItem& item);
    /// The resolved target of an app, folder or file tile.
    std::optional<std::string> target(const ShortcutItem& item) const;
    /// An address tile's link, parsed again with today's applications.
    std::optional<std::string> addressURL(const ShortcutItem& item) const;

    /// The folder tiles' frames, in the island's drag coordinates.
    void setFolderFrames(std::map<std::string, Rect> frames) { m_folderFrames = std::move(frames); }
    /// Marks the folder tile under the point; none clears it.
    void dragMoved(std::optional<Point> point);
    /// Into the folder tile under the point, else new tiles.
    void drop(const std::vector<std::string>& dropped, std::optional<Point> point);
    void drop(const std::vector<std::string>& dropped, const ShortcutItem& folder);
    /// Puts the last drop back while its notice shows.
    void undoMove();

    static constexpr const char* linkRefused = "Link não adicionado: repetido, lista cheia ou não é site nem e-mail.";

signals:
    void listChanged();
    void lastErrorChanged();
    void moveNoticeChanged();
    void dropFolderIDChanged();
    /// A drag over the island needs the folder tiles where they are now: the views answer by setting the frames
    /// before this returns (an island that widens its margins or slides a page in moves tiles it does not tell of).
    void folderFramesWanted();

private:
    void save();
    void setLastError(std::optional<std::string> text);
    void showNotice(std::string text);
    void clearNotice();
    bool canOpen(std::string_view scheme) const;
    void addFile(const std::string& path);

    Context m_context;
    ShortcutList m_list;
    std::optional<std::string> m_lastError;
    std::optional<std::string> m_moveNotice;
    std::optional<std::string> m_dropFolderID;
    std::vector<FolderDrop::Step> m_undoSteps;
    std::map<std::string, Rect> m_folderFrames;
    CancelAction m_noticeClear;
    Liveness m_alive;
};

}  // namespace skerrow
