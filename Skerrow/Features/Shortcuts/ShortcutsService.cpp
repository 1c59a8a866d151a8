/*
 * Keeps the list of shortcut tiles, fills it from dropped paths, links and dialogs, and opens a
 * tile according to its kind. Edits to the list end in one save step, which stores the encoded
 * list and tells the listeners. A drop onto a folder tile is planned on the calling thread,
 * carried out on the thread pool, and its outcome comes back to the service's thread, where it
 * sets the undo steps and the notice. One timer ends that notice and the chance to undo together.
 * Failures to open, move or undo become a single last-error text that the views read.
 */
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"

#include "Skerrow/Platform/DiskFiles.h"
#include "Skerrow/Platform/FileBookmarks.h"
#include "SkerrowKit/Support/DisplayLine.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/UUID.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <sys/stat.h>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(shortcutsLog, "com.vardel.brimlet.shortcuts")

bool isDirectory(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
    // read counts as none.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Each name is cleaned on its own before joining, for use inside one message: "a.txt" and "b.txt"
// give "a.txt, b.txt".
std::string joinedNames(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + DisplayLine::clean(name);
    return out;
}

std::string fileURL(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

/// Runs `work` on the pool and hands its result to `done` on the owner's thread, unless the owner is gone.
template <typename Work, typename Done>
void inBackground(QObject* owner, Work work, Done done)
{
    // `work` runs on a pool thread, so it must carry its own data and leave the owner's members
    // alone; `done` may use them, because it is queued to the owner's event loop.
    QThreadPool::globalInstance()->start(
        [owner = QPointer<QObject>(owner), work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            if (!owner) return;
            QMetaObject::invokeMethod(
                owner.data(),
                [owner, result = std::move(result), done = std::move(done)]() mutable {
                    if (owner) done(std::move(result));
                },
                Qt::QueuedConnection);
        });
}

}  // namespace

// The list is decoded from m_context, not from the parameter, which has been moved from by then.
// This relies on m_context being declared before m_list.
ShortcutsService::ShortcutsService(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_list(ShortcutList::decode(m_context.defaults.data(ShortcutList::storageKey)))
{
}

void ShortcutsService::change(const std::function<void(ShortcutList&)>& edit)
{
    // The edit's effect is not compared with the old list: even an edit that changes nothing is
    // stored and signalled.
    edit(m_list);
    save();
}

void ShortcutsService::save()
{
    // When the list cannot be encoded, the stored copy stays as it was. The signal still goes out,
    // since the list in memory may have changed.
    if (const auto bytes = m_list.encoded())
        m_context.defaults.set(ShortcutList::storageKey, Preferences::dataValue(*bytes));
    emit listChanged();
}

void ShortcutsService::setLastError(std::optional<std::string> text)
{
    // The same text twice gives one signal. A caller that wants a repeated failure noticed clears
    // the error first, as open() does.
    if (text == m_lastError) return;
    m_lastError = std::move(text);
    // The text goes in as an argument, not as the format, because it can hold file names with a
    // percent sign.
    if (m_lastError) qCInfo(shortcutsLog, "%s", m_lastError->c_str());
    emit lastErrorChanged();
}

bool ShortcutsService::canOpen(std::string_view scheme) const
{
    return m_context.applications.opensScheme(std::string(scheme));
}

// Adds the tile in memory only; add() saves once after its loop. A path that yields no bookmark is
// skipped, since target() could not find it again later.
void ShortcutsService::addFile(const std::string& path)
{
    auto bookmark = FileBookmarks::bookmark(path);
    if (!bookmark) return;
    ShortcutItem item{.id = newUUID(), .bookmark = std::move(bookmark), .path = path};
    // A desktop file is an application only where the applications are installed.
    if (m_context.applications.isInstalledApp(path)) {
        item.kind = ShortcutItem::Kind::app;
        const std::string file = ShortcutItem::displayName(path);
        // Without a name from the installed applications, the file name loses its last eight
        // characters, the length of ".desktop": "editor.desktop" becomes "editor".
        item.name = m_context.applications.name(path).value_or(file.substr(0, file.size() - 8));
    } else {
        item.kind = ShortcutItem::kindFor(path, isDirectory(path));
        item.name = ShortcutItem::displayName(path);
    }
    item.name = DisplayLine::clean(item.name);
    m_list.add(std::move(item));
}

void ShortcutsService::add(const std::vector<std::string>& dropped)
{
    for (const auto& each : dropped) {
        if (each.starts_with('/')) {
            addFile(each);
            continue;
        }
        // The callback refuses every scheme it is asked about, so a dropped link passes only on
        // the parser's own rules. An application's link has to come through addAddress().
        const auto url = ShortcutAddress::parse(each, [](std::string_view) { return false; });
        const bool added = url && m_list.add({.id = newUUID(),
                                              .kind = ShortcutItem::Kind::address,
                                              .name = DisplayLine::clean(ShortcutAddress::suggestedName(*url)),
                                              .address = *url});
        if (added) save();
        else setLastError(L(linkRefused));
    }
    // Stores the tiles that addFile() put in. It also runs when nothing was added, so listeners
    // get a signal after every call.
    save();
}

bool ShortcutsService::addAddress(std::string_view text, std::optional<std::string_view> name, bool webOnly)
{
    // With webOnly the installed applications are not asked. Otherwise a scheme is also accepted
    // when one of them opens it.
    const auto url = ShortcutAddress::parse(text, [&](std::string_view scheme) { return !webOnly && canOpen(scheme); });
    if (!url) return false;
    // The typed name is cleaned, then loses the spaces at both ends: "  Banco " becomes "Banco". A
    // name of spaces alone ends up empty and gives way to the one suggested by the address.
    std::string title = DisplayLine::clean(name.value_or(""));
    while (!title.empty() && title.front() == ' ') title.erase(title.begin());
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.empty()) title = DisplayLine::clean(ShortcutAddress::suggestedName(*url));
    // A refused tile leaves the list as it was, so nothing is saved and the caller words the
    // error.
    if (!m_list.add({.id = newUUID(), .kind = ShortcutItem::Kind::address, .name = title, .address = *url})) {
        return false;
    }
    save();
    return true;
}

void ShortcutsService::addAction(ShortcutAction action)
{
    const bool added = m_list.add({.id = newUUID(),
                                   .kind = ShortcutItem::Kind::action,
                                   .name = std::string(ShortcutActions::title(action)),
                                   .action = std::string(ShortcutActions::rawValue(action))});
    if (added) save();
    else setLastError(L("Ação não adicionada: repetida ou lista cheia."));
}

void ShortcutsService::chooseFiles()
{
    // The panel answers later, perhaps after the service is gone, hence the guarded pointer. A
    // cancelled panel gives an empty list and changes nothing.
    m_context.chooseFiles([self = QPointer<ShortcutsService>(this)](std::vector<std::string> chosen) {
        if (self && !chosen.empty()) self->add(chosen);
    });
}

void ShortcutsService::chooseAddress()
{
    m_context.askAddress([self = QPointer<ShortcutsService>(this)](std::optional<AddressAnswer> answer) {
        // Cancelling keeps the last error as it is; only an address really added clears it.
        if (!self || !answer) return;
        if (self->addAddress(answer->address, answer->name, false)) self->setLastError(std::nullopt);
        else self->setLastError(L("Endereço não adicionado: repetido, lista cheia ou sem app para abrir."));
    });
}

std::optional<std::string> ShortcutsService::target(const ShortcutItem& item) const
{
    // The bookmark is resolved at each call; the path stored in the item is not consulted.
    auto path = FileBookmarks::resolve(item.bookmark);
    // An application tile opens only an application still installed.
    if (path && item.kind == ShortcutItem::Kind::app && !m_context.applications.isInstalledApp(*path)) return {};
    return path;
}

std::optional<std::string> ShortcutsService::addressURL(const ShortcutItem& item) const
{
    if (!item.address) return std::nullopt;
    // The scheme is checked again because its application may have been removed since the tile was
    // added. open() then reports that no app is left.
    return ShortcutAddress::parse(*item.address, [this](std::string_view scheme) { return canOpen(scheme); });
}

void ShortcutsService::open(const ShortcutItem& item)
{
    // Clearing first makes the same failure on a second click signal again, as setLastError()
    // ignores an unchanged text.
    setLastError(std::nullopt);
    switch (item.kind) {
    case ShortcutItem::Kind::macShortcut:
        if (item.shortcutName) {
            // The Shortcuts tool does not exist here: its launch always fails.
            setLastError(L("Não deu para rodar o atalho \"%@\".", *item.shortcutName));
            return;
        }
        break;
    case ShortcutItem::Kind::address:
        if (const auto url = addressURL(item)) m_context.open(*url);
        else setLastError(L("Não há app para abrir %@.", item.name));
        return;
    case ShortcutItem::Kind::action: {
        const auto action = ShortcutActions::fromRaw(item.action.value_or(""));
        if (!action) setLastError(L("Ação não disponível nesta versão"));
        else if (*action == ShortcutAction::siri)
            setLastError(L("Não há assistente de voz para abrir neste computador."));
        return;
    }
    case ShortcutItem::Kind::app:
    case ShortcutItem::Kind::folder:
    case ShortcutItem::Kind::file: break;
    }
    const auto path = target(item);
    if (!path) {
        setLastError(L("%@ não foi encontrado. Ele foi apagado ou está num disco desconectado.", item.name));
        return;
    }
    if (item.kind == ShortcutItem::Kind::app) m_context.launch(*path);
    else m_context.open(fileURL(*path));
}

void ShortcutsService::dragMoved(std::optional<Point> point)
{
    // The frames must arrive before the hit test below, so listeners have to answer within this
    // emit, not through a queued connection.
    if (point) emit folderFramesWanted();
    const auto under = point ? FolderDrop::target(*point, m_folderFrames) : std::nullopt;
    // A drag sends many moves; only a change of tile is signalled.
    if (under == m_dropFolderID) return;
    m_dropFolderID = under;
    emit dropFolderIDChanged();
}

void ShortcutsService::drop(const std::vector<std::string>& dropped, std::optional<Point> point)
{
    if (point) emit folderFramesWanted();
    const auto under = point ? FolderDrop::target(*point, m_folderFrames) : std::nullopt;
    // Ends the highlight. The tile was looked up before this, and a call without a point asks for
    // no frames.
    dragMoved(std::nullopt);
    const ShortcutItem* folder = under ? m_list.item(*under) : nullptr;
    if (!folder) {
        add(dropped);
        return;
    }
    // The item is copied because links in the same drop are added to the list, which could leave a
    // pointer into it dangling.
    drop(dropped, ShortcutItem(*folder));
}

void ShortcutsService::drop(const std::vector<std::string>& dropped, const ShortcutItem& folder)
{
    std::vector<std::string> links, files;
    for (const auto& each : dropped) (each.starts_with('/') ? files : links).push_back(each);
    if (!links.empty()) add(links);
    if (files.empty()) return;
    const auto into = folder.kind == ShortcutItem::Kind::folder ? FileBookmarks::resolve(folder.bookmark)
                                                                : std::nullopt;
    if (!into || !isDirectory(*into)) {
        setLastError(L("%@ não foi encontrada. Ela foi apagada ou está num disco desconectado.", folder.name));
        return;
    }
    const auto folderVolume = DiskFiles::volume(*into, true);
    const auto steps = FolderDrop::plan(
        files, *into,
        [&](const std::string& source) {
            // A volume that cannot be told on either side counts as a different one.
            const auto volume = DiskFiles::volume(source, false);
            return volume && folderVolume && *volume == *folderVolume;
        },
        m_context.copyHeld(), [this](const std::string& path) { return m_context.files.exists(path); });
    if (steps.empty()) return;
    showNotice(L("Levando para %@…", folder.name));
    // `files` points at the object behind the context's reference, not into the service, so the
    // work can outlive the service but not that object.
    inBackground(
        this, [steps, files = &m_context.files] { return FolderDrop::perform(steps, *files); },
        [this, name = folder.name](FolderDrop::Outcome outcome) {
            if (!outcome.failed.empty()) {
                setLastError(L("Não deu para levar %@ para %@.", joinedNames(outcome.failed), name));
            }
            // Only finished steps can be undone. If one of three files fails, the error names it
            // and the other two stay undoable.
            m_undoSteps = outcome.done;
            if (!outcome.done.empty()) showNotice(FolderDrop::summary(outcome.done, name));
            else clearNotice();
        });
}

void ShortcutsService::showNotice(std::string text)
{
    qCDebug(shortcutsLog, "notice %s", text.c_str());
    m_moveNotice = std::move(text);
    emit moveNoticeChanged();
    // Cancels the previous countdown, which would otherwise cut the new notice short.
    if (m_noticeClear) m_noticeClear();
    m_noticeClear = m_context.scheduler.schedule(FolderDrop::undoWindow, m_alive.guard([this] {
        m_undoSteps.clear();
        clearNotice();
    }));
}

void ShortcutsService::clearNotice()
{
    if (!m_moveNotice) return;
    m_moveNotice.reset();
    emit moveNoticeChanged();
}

void ShortcutsService::undoMove()
{
    // Takes the steps out at once, so a second click finds none and cannot undo twice.
    const auto steps = std::exchange(m_undoSteps, {});
    clearNotice();
    if (steps.empty()) return;
    inBackground(
        this, [steps, files = &m_context.files] { return FolderDrop::undo(steps, *files); },
        [this](std::vector<std::string> failed) {
            if (!failed.empty())
                setLastError(L("Não deu para desfazer %@: foi renomeado ou o disco saiu.", joinedNames(failed)));
        });
}

}  // namespace skerrow
