#pragma once

#include "Skerrow/Features/Shortcuts/ShortcutTilesModel.h"
#include "SkerrowKit/Features/Shortcuts/IdleLockRefusal.h"
#include "SkerrowKit/Features/Shortcuts/ShortcutsTab.h"
#include "SkerrowKit/Support/Geometry.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

class ShortcutsService;
class StayAwakeService;

/// The Shortcuts tab: which content fills the page, the grid's tool tiles, the stay-awake tile, the user's tiles,
/// the add menu and the footer, and their actions on the services. It also gathers the folder tiles' frames for
/// the drops. Views only lay these out.
class ShortcutsPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the Shortcuts page model.")

    /// "grid", "empty", "mirror", "prompter" or "watch".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool mirrorShown READ mirrorShown NOTIFY changed)
    Q_PROPERTY(bool prompterInFooter READ prompterInFooter NOTIFY changed)
    /// The add tile, unless the list is full.
    Q_PROPERTY(bool addShown READ addShown NOTIFY changed)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY changed)
    Q_PROPERTY(skerrow::ShortcutTilesModel* tiles READ tiles CONSTANT)

    /// A folder drop's notice, offered with its undo; empty without one.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    /// The footer's line when there is no notice: empty for none.
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(bool footerWarning READ footerWarning NOTIFY changed)
    /// The folder tile under a file drag.
    Q_PROPERTY(QString dropFolderID READ dropFolderID NOTIFY changed)

    /// The stay-awake tile: on while the idle lock is held; its menu's entries and which of them are checked (the
    /// entries stay put, so a choice does not remake the menu under the pointer).
    Q_PROPERTY(bool awakeOn READ awakeOn NOTIFY changed)
    /// The hold asked for was refused, or none can be had here: the tile warns, names it and says why.
    Q_PROPERTY(bool awakeRefused READ awakeRefused NOTIFY changed)
    Q_PROPERTY(QString awakeTitle READ awakeTitle NOTIFY changed)
    Q_PROPERTY(QString awakeHelp READ awakeHelp NOTIFY changed)
    Q_PROPERTY(QString awakeStateName READ awakeStateName NOTIFY changed)
    /// The modes' titles; none where no idle lock can be had at all, whose menu says why in `awakeNote`.
    Q_PROPERTY(QStringList awakeMenu READ awakeMenu NOTIFY changed)
    Q_PROPERTY(QString awakeNote READ awakeNote NOTIFY changed)
    Q_PROPERTY(QVariantList awakeChecks READ awakeChecks NOTIFY changed)
    /// The ready actions the add menu offers.
    Q_PROPERTY(QStringList readyActions READ readyActions CONSTANT)

    /// The tool a stand-in panel shows for, while its panel is not on this island yet.
    Q_PROPERTY(QString toolTitle READ toolTitle NOTIFY changed)

public:
    struct Context {
        ShortcutsService& shortcuts;
        StayAwakeService& stayAwake;
        Scheduling& scheduler;
        /// The camera mirror is open here.
        std::function<bool()> mirrorOpen;
        /// Opens or closes the camera mirror on this tab.
        std::function<void(bool)> setMirror;
        /// Shows a file or folder in the file manager.
        std::function<void(const std::string& path)> reveal;
        /// Begins a region watch; its card takes the page while `watchShown` says so.
        std::function<void()> beginWatch = [] {};
        std::function<bool()> watchShown = [] { return false; };
        /// The watch's passing notice, for the footer.
        std::function<std::optional<std::string>()> watchMessage = [] { return std::nullopt; };
        /// The teleprompter is open, editing or reading.
        std::function<bool()> prompterOpen = [] { return false; };
        /// Opens the teleprompter (its script read first) or closes it.
        std::function<void(bool)> setPrompter = [](bool) {};
    };

    /// How long the remove badge waits for its second click.
    static constexpr double armedFor = 3;

    explicit ShortcutsPageModel(Context context, QObject* parent = nullptr);

    /// The page is on screen (the island open on this tab). Leaving it closes the tool panels and forgets the
    /// folder frames, so a drag elsewhere finds no folder.
    void setShown(bool shown);
    /// The user hid the camera mirror; hiding closes it.
    void setMirrorHidden(bool hidden);
    /// The camera mirror opened or closed.
    void mirrorChanged();
    /// The region watch changed its phase or its notice.
    void watchChanged() { contentChanged(); }
    /// The teleprompter opened or closed.
    void prompterChanged() { contentChanged(); }

    QString content() const;
    bool mirrorShown() const { return !m_mirrorHidden; }
    bool prompterInFooter() const;
    bool addShown() const;
    int tileCount() const;
    ShortcutTilesModel* tiles() { return &m_tiles; }
    QString notice() const;
    QString footerText() const;
    bool footerWarning() const;
    QString dropFolderID() const;
    bool awakeOn() const;
    bool awakeRefused() const { return awakeRefusal().has_value(); }
    QString awakeTitle() const;
    QString awakeHelp() const;
    QString awakeStateName() const;
    QStringList awakeMenu() const;
    QString awakeNote() const;
    QVariantList awakeChecks() const;
    QStringList readyActions() const;
    QString toolTitle() const;

    Q_INVOKABLE void openMirror();
    Q_INVOKABLE void openPrompter();
    Q_INVOKABLE void beginWatch();
    /// Leaves the tool's panel for the grid.
    Q_INVOKABLE void closeTool();
    Q_INVOKABLE void undo();
    /// The stay-awake tile's menu entry: always sets its mode.
    Q_INVOKABLE void chooseAwake(int index);
    /// A user tile's click: a keep-awake action switches stay-awake, anything else opens.
    Q_INVOKABLE void click(const QString& id);
    /// The remove badge: the first click arms it for three seconds, a second one removes the tile.
    Q_INVOKABLE void badge(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    /// One place left (-1) or right (+1).
    Q_INVOKABLE void move(const QString& id, int by);
    /// Whether "Mostrar na pasta" is offered now: a folder or file whose bookmark still resolves.
    Q_INVOKABLE bool canReveal(const QString& id) const;
    Q_INVOKABLE void reveal(const QString& id);
    Q_INVOKABLE void addAction(int index);
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void chooseAddress();
    /// A folder tile's frame in the island's drag coordinates; an empty frame takes it out.
    Q_INVOKABLE void setFolderFrame(const QString& id, const QRectF& frame);

signals:
    void changed();
    /// Each folder tile sets its frame again, now (see ShortcutsService::folderFramesWanted).
    void measureFolders();

private:
    ShortcutsTab::Content contentKind() const;
    /// The hold's refusal, or the missing system bus while nothing is asked for.
    std::optional<IdleLockRefusal> awakeRefusal() const;
    /// Away from the grid the folder frames go.
    void contentChanged();
    void refresh();
    void sendFrames();

    Context m_context;
    bool m_shown = false;
    bool m_mirrorHidden = false;
    std::set<std::string> m_armed;
    ShortcutTilesModel m_tiles;
    std::map<std::string, Rect> m_frames;
    Liveness m_alive;
};

}  // namespace skerrow
