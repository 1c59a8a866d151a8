/*
 * Serves the page of the Shortcuts tab: its getters compute what to show on each call, and its
 * actions pass the user's clicks on to the services. What the services change comes back through
 * their signals, which lead either to refresh, for new tile rows, or straight to changed.
 * contentKind decides whether the grid or a tool fills the page, and several methods depend on it.
 * The page itself keeps only passing state: whether it is shown, the mirror's hidden flag, the
 * armed tiles and the folders' frames.
 */
#include "Skerrow/Features/Shortcuts/ShortcutsPageModel.h"

#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Platform/FileBookmarks.h"
#include "SkerrowKit/Features/Shortcuts/StayAwakeMenu.h"
#include "SkerrowKit/Support/Localization.h"

#include <QLoggingCategory>

#include <array>
#include <utility>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(pageLog, "com.vardel.brimlet.shortcuts")

QString text(const std::string& value) { return QString::fromStdString(value); }

/// What the add menu offers: the ready actions that keep the machine awake. Siri has no form here.
constexpr std::array<ShortcutAction, 3> offeredActions = {
    ShortcutAction::keepAwakeHour, ShortcutAction::keepAwakeTwoHours, ShortcutAction::keepAwakeForever};

}  // namespace

// m_tiles reads the services and m_armed while it is being built, so m_context and m_armed must be
// declared before it in the class.
ShortcutsPageModel::ShortcutsPageModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_tiles(m_context.shortcuts, m_context.stayAwake, m_armed)
{
    ShortcutsService* shortcuts = &m_context.shortcuts;
    StayAwakeService* stayAwake = &m_context.stayAwake;
    // Signals that can alter a tile's row go to refresh; those that touch only notices, the footer
    // or the drop target go to changed, which spares looking up every icon again.
    connect(shortcuts, &ShortcutsService::listChanged, this, &ShortcutsPageModel::refresh);
    connect(shortcuts, &ShortcutsService::lastErrorChanged, this, &ShortcutsPageModel::changed);
    connect(shortcuts, &ShortcutsService::moveNoticeChanged, this, &ShortcutsPageModel::changed);
    connect(shortcuts, &ShortcutsService::dropFolderIDChanged, this, &ShortcutsPageModel::changed);
    connect(shortcuts, &ShortcutsService::folderFramesWanted, this, &ShortcutsPageModel::measureFolders);
    connect(stayAwake, &StayAwakeService::modeChanged, this, &ShortcutsPageModel::refresh);
    connect(stayAwake, &StayAwakeService::holdingChanged, this, &ShortcutsPageModel::refresh);
}

void ShortcutsPageModel::refresh()
{
    // The rows are renewed before the signal, so whoever reacts to it reads current tiles.
    m_tiles.refresh();
    emit changed();
}

void ShortcutsPageModel::setShown(bool shown)
{
    // A repeated value must not close the prompter or look up the icons again.
    if (shown == m_shown) return;
    m_shown = shown;
    if (!shown) {
        // Leaving the screen closes the prompter but not the mirror, and withdraws the frames,
        // since no folder can be dropped on while the page is away.
        m_context.setPrompter(false);
        m_frames.clear();
        sendFrames();
    }
    // Coming on screen, the icons are looked up again: a target may have gone meanwhile.
    refresh();
}

void ShortcutsPageModel::setMirrorHidden(bool hidden)
{
    if (hidden == m_mirrorHidden) return;
    // Set before the mirror is closed, so that contentKind already counts it as hidden if closing
    // leads back to mirrorChanged.
    m_mirrorHidden = hidden;
    if (hidden) m_context.setMirror(false);
    emit changed();
}

void ShortcutsPageModel::mirrorChanged() { contentChanged(); }

void ShortcutsPageModel::contentChanged()
{
    // Once a tool or the empty page replaces the grid, its folders are no drop targets. The frames
    // are not restored from here: they come anew through setFolderFrame.
    if (contentKind() != ShortcutsTab::Content::grid) {
        m_frames.clear();
        sendFrames();
    }
    emit changed();
}

// The one place that gathers the inputs for this choice. Ask this method rather than the single
// flags, so that the content name, the title, closing and the folder frames agree.
ShortcutsTab::Content ShortcutsPageModel::contentKind() const
{
    return ShortcutsTab::content(m_context.prompterOpen(), m_context.mirrorOpen(), m_mirrorHidden,
                                 m_context.watchShown(), m_context.shortcuts.list().items().size());
}

QString ShortcutsPageModel::content() const
{
    // There is no default case, so the compiler can warn when a new kind is not handled.
    switch (contentKind()) {
    case ShortcutsTab::Content::prompter: return QStringLiteral("prompter");
    case ShortcutsTab::Content::mirror: return QStringLiteral("mirror");
    case ShortcutsTab::Content::watch: return QStringLiteral("watch");
    case ShortcutsTab::Content::empty: return QStringLiteral("empty");
    case ShortcutsTab::Content::grid: break;
    }
    return QStringLiteral("grid");
}

bool ShortcutsPageModel::prompterInFooter() const
{
    return ShortcutsTab::prompterInFooter(m_context.shortcuts.list().items().size(), mirrorShown());
}

bool ShortcutsPageModel::addShown() const { return !m_context.shortcuts.list().isFull(); }

int ShortcutsPageModel::tileCount() const
{
    const auto& list = m_context.shortcuts.list();
    return ShortcutsTab::tileCount(list.items().size(), mirrorShown(), list.isFull());
}

QString ShortcutsPageModel::notice() const { return text(m_context.shortcuts.moveNotice().value_or("")); }

QString ShortcutsPageModel::footerText() const
{
    // footerWarning makes the same call with the same arguments; change both together, or the text
    // and its warning look could come from different footers.
    const auto footer = ShortcutsTab::footer(m_context.shortcuts.lastError(), m_context.watchMessage(), tileCount());
    return footer ? text(footer->text) : QString();
}

bool ShortcutsPageModel::footerWarning() const
{
    const auto footer = ShortcutsTab::footer(m_context.shortcuts.lastError(), m_context.watchMessage(), tileCount());
    return footer && footer->warning;
}

QString ShortcutsPageModel::dropFolderID() const { return text(m_context.shortcuts.dropFolderID().value_or("")); }

bool ShortcutsPageModel::awakeOn() const { return m_context.stayAwake.isHolding(); }

std::optional<IdleLockRefusal> ShortcutsPageModel::awakeRefusal() const
{
    const StayAwakeService& service = m_context.stayAwake;
    // A refusal reported by the service goes before the general one for being unavailable. Title,
    // help and state name all start from this result.
    if (service.refusal()) return service.refusal();
    if (!service.available()) return IdleLockRefusal::noSystemBus;
    return std::nullopt;
}

QString ShortcutsPageModel::awakeTitle() const
{
    const auto refusal = awakeRefusal();
    return text(refusal ? IdleLockRefusals::title(*refusal) : L("Ficar acordado"));
}

QString ShortcutsPageModel::awakeHelp() const
{
    const auto refusal = awakeRefusal();
    return text(refusal ? IdleLockRefusals::status(*refusal) : L("Impede o computador de dormir"));
}

QString ShortcutsPageModel::awakeStateName() const
{
    // A refusal hides the on or off state.
    if (const auto refusal = awakeRefusal()) return text(IdleLockRefusals::status(*refusal));
    return text(L(awakeOn() ? "Ligado" : "Desligado"));
}

QStringList ShortcutsPageModel::awakeMenu() const
{
    QStringList titles;
    // Without the service the menu is empty, so there is nothing to choose.
    if (!m_context.stayAwake.available()) return titles;
    // Only the titles are used, so the off mode serves here; the marks of the real mode come from
    // awakeChecks.
    for (const auto& entry : StayAwakeMenu::entries(StayAwakeMode::off())) titles.append(text(entry.title));
    return titles;
}

QString ShortcutsPageModel::awakeNote() const
{
    if (m_context.stayAwake.available()) return {};
    return text(L("Ficar acordado não funciona aqui: %@.", IdleLockRefusals::reason(IdleLockRefusal::noSystemBus)));
}

QVariantList ShortcutsPageModel::awakeChecks() const
{
    QVariantList checks;
    // Mark n belongs to title n of awakeMenu, which holds only while entries keeps one order for
    // every mode.
    for (const auto& entry : StayAwakeMenu::entries(m_context.stayAwake.mode())) checks.append(entry.checked);
    return checks;
}

QStringList ShortcutsPageModel::readyActions() const
{
    QStringList titles;
    // The position in this list is the index that addAction takes: 1 stands for keepAwakeTwoHours.
    for (const ShortcutAction action : offeredActions) titles.append(text(L(ShortcutActions::title(action))));
    return titles;
}

QString ShortcutsPageModel::toolTitle() const
{
    switch (contentKind()) {
    case ShortcutsTab::Content::prompter: return text(L("Teleprompter"));
    case ShortcutsTab::Content::mirror: return text(L("Espelho"));
    case ShortcutsTab::Content::watch: return text(L("Vigiar trecho"));
    case ShortcutsTab::Content::grid:
    case ShortcutsTab::Content::empty: break;
    }
    return {};
}

void ShortcutsPageModel::openMirror() { m_context.setMirror(true); }

void ShortcutsPageModel::openPrompter() { m_context.setPrompter(true); }

void ShortcutsPageModel::beginWatch()
{
    m_context.beginWatch();
    // No signal of the watch is connected in this class, so the change of content is handled right
    // after the call.
    contentChanged();
}

void ShortcutsPageModel::closeTool()
{
    // The watch's card closes through the watch itself.
    if (contentKind() == ShortcutsTab::Content::prompter) m_context.setPrompter(false);
    else if (contentKind() == ShortcutsTab::Content::mirror) m_context.setMirror(false);
}

void ShortcutsPageModel::undo() { m_context.shortcuts.undoMove(); }

void ShortcutsPageModel::chooseAwake(int index)
{
    // A negative index would wrap to a huge number in the cast below.
    if (index < 0) return;
    const auto mode = StayAwakeMenu::mode(static_cast<std::size_t>(index), m_context.stayAwake.currentTime());
    if (mode) m_context.stayAwake.setMode(*mode);
}

void ShortcutsPageModel::click(const QString& id)
{
    const ShortcutItem* item = m_context.shortcuts.list().item(id.toStdString());
    // The item may have gone since its tile was drawn.
    if (!item) return;
    const auto action = item->action ? ShortcutActions::fromRaw(*item->action) : std::nullopt;
    // Toggling starts from the current mode and time. An item without an action, with an unknown
    // one, or with one that toggled gives no mode for has no mode here and is opened instead.
    const auto mode = action ? ShortcutActions::toggled(*action, m_context.stayAwake.mode(),
                                                        m_context.stayAwake.currentTime())
                             : std::nullopt;
    // The pointer leads into the service's list, so open gets a copy that does not depend on the
    // list staying unchanged.
    if (mode) m_context.stayAwake.setMode(*mode);
    else m_context.shortcuts.open(ShortcutItem(*item));
}

void ShortcutsPageModel::badge(const QString& id)
{
    const std::string key = id.toStdString();
    // erase both tests and disarms: the first click finds nothing and arms the tile, the second
    // finds the key and removes the item.
    if (m_armed.erase(key)) {
        remove(id);
        return;
    }
    m_armed.insert(key);
    // Each arming ends by itself; a second click within the time removes first.
    m_context.scheduler.schedule(armedFor, m_alive.guard([this, key] {
        // When the tile was already removed or disarmed, erase finds nothing and no refresh is
        // needed.
        if (m_armed.erase(key)) refresh();
    }));
    refresh();
}

void ShortcutsPageModel::remove(const QString& id)
{
    // Removal can also come without the badge, and the id must not stay armed then. The rows are
    // not refreshed here, as the service's listChanged leads to that.
    m_armed.erase(id.toStdString());
    m_context.shortcuts.change([&](ShortcutList& list) { list.remove(id.toStdString()); });
}

void ShortcutsPageModel::move(const QString& id, int by)
{
    m_context.shortcuts.change([&](ShortcutList& list) { list.move(id.toStdString(), by); });
}

bool ShortcutsPageModel::canReveal(const QString& id) const
{
    const ShortcutItem* item = m_context.shortcuts.list().item(id.toStdString());
    // The bookmark is resolved on each call, so the answer turns false once the target can no
    // longer be found. Applications are left out even when they have a bookmark.
    return item && item->bookmark && item->kind != ShortcutItem::Kind::app && FileBookmarks::resolve(item->bookmark);
}

void ShortcutsPageModel::reveal(const QString& id)
{
    const ShortcutItem* item = m_context.shortcuts.list().item(id.toStdString());
    if (!item || item->kind == ShortcutItem::Kind::app) return;
    // Resolved again, since the target may have moved or gone after canReveal answered.
    if (const auto path = FileBookmarks::resolve(item->bookmark)) m_context.reveal(*path);
}

void ShortcutsPageModel::addAction(int index)
{
    // With three actions on offer, 0 to 2 are valid; any other index is ignored.
    if (index < 0 || index >= static_cast<int>(offeredActions.size())) return;
    m_context.shortcuts.addAction(offeredActions[static_cast<std::size_t>(index)]);
}

void ShortcutsPageModel::chooseFiles() { m_context.shortcuts.chooseFiles(); }

void ShortcutsPageModel::chooseAddress() { m_context.shortcuts.chooseAddress(); }

void ShortcutsPageModel::setFolderFrame(const QString& id, const QRectF& frame)
{
    const std::string key = id.toStdString();
    // Only the grid's frames count: a tool panel in its place leaves no folder to drop on.
    if (frame.isEmpty() || !m_shown || contentKind() != ShortcutsTab::Content::grid) {
        // An empty frame is how a folder withdraws its own. If none was stored, nothing changed
        // and nothing is sent.
        if (!m_frames.erase(key)) return;
    } else {
        const Rect rect(frame.x(), frame.y(), frame.width(), frame.height());
        // A frame reported again unchanged is not sent on.
        if (m_frames[key] == rect) return;
        m_frames[key] = rect;
        const ShortcutItem* item = m_context.shortcuts.list().item(key);
        // The name is only for the log; an id no longer in the list shows as a question mark, and
        // its frame is still kept.
        qCDebug(pageLog, "folder frame %s %.0f %.0f %.0f %.0f", item ? item->name.c_str() : "?", rect.x, rect.y,
                rect.width, rect.height);
    }
    sendFrames();
}

// The whole map goes out each time, not the difference, so after a clear the service is given an
// empty one.
void ShortcutsPageModel::sendFrames() { m_context.shortcuts.setFolderFrames(m_frames); }

}  // namespace skerrow
