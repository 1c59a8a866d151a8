/*
 * Records what the clipboard watch reads into a history kept in memory and in a JSON file, and
 * puts items back on the clipboard. Each reading carries a change number; handle takes only
 * numbers above m_lastChange, which is raised whenever the service writes to the clipboard, starts
 * or empties the history. An edit works on a copy of the history, which publish then makes current
 * and announces. Picture files are deleted only after that, because deleteImages keeps those the
 * current history still names. The result is then saved as a whole.
 */
#include "Skerrow/Features/Clipboard/ClipboardService.h"

#include "Skerrow/Features/Clipboard/ClipboardFolder.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/UUID.h"

#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(clipboardLog, "com.vardel.brimlet.clipboard")

constexpr std::string_view historyFile = "history.json";

}  // namespace

ClipboardService::ClipboardService(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_watch(context.watch),
      m_folder(std::move(context.folder)),
      m_now(std::move(context.now)),
      m_lastChange(m_watch.changeCount())
{
    // Runs on the watch's thread: a new picture is stored there, never on the main thread.
    m_watch.storePicture = [folder = m_folder](const std::string& png) -> std::optional<std::string> {
        const std::string name = newUUID() + ".png";
        if (ClipboardFolder::create(folder, name, png)) return std::nullopt;
        return name;
    };
    connect(&m_watch, &ClipboardWatch::changed, this, &ClipboardService::handle);
}

bool ClipboardService::enabled() const
{
    return m_preferences.boolean(Clipboard::enabledKey).value_or(false) &&
           ModuleSet(m_preferences).isEnabled(AppModule::clipboard);
}

// Brings the running state in line with the preferences; a call that finds them already in line
// does nothing, so it can follow any change of them.
void ClipboardService::refresh()
{
    if (!enabled()) {
        if (!m_running) return;
        m_watch.stop();
        m_running = false;
        qCDebug(clipboardLog, "clipboard: parado");
        emit runningChanged();
        return;
    }
    if (m_running) return;
    std::optional<std::string> bytes;
    const std::string file = m_folder + "/" + std::string(historyFile);
    if (ClipboardFolder::isOwnFolder(m_folder)) bytes = ClipboardFolder::readOwn(file);
    else if (std::filesystem::exists(std::filesystem::symlink_status(m_folder))) {
        qCWarning(clipboardLog, "clipboard: a pasta %s não é uma pasta só sua; o histórico começa vazio",
                  m_folder.c_str());
    }
    publish(ClipHistory::decode(bytes));
    // Taken before the watch starts, so a reading of what is on the clipboard now has a number no
    // higher than the mark and is refused.
    m_lastChange = m_watch.changeCount();
    m_watch.start();
    m_running = true;
    if (!m_watch.watches()) qCWarning(clipboardLog, "clipboard: esta sessão não deixa ver as cópias (só no X11)");
    else if (!m_watch.knowsSources()) {
        qCWarning(clipboardLog, "clipboard: não dá para saber de qual app vem cada cópia; os apps ignorados não valem");
    }
    qCDebug(clipboardLog, "clipboard: gravando (%zu itens)", m_history.items.size());
    emit runningChanged();
}

void ClipboardService::setFilter(ClipFilter filter)
{
    if (filter == m_filter) return;
    m_filter = filter;
    emit filterChanged();
}

int ClipboardService::limit() const { return Clipboard::limit(m_preferences.object(Clipboard::limitKey)); }

std::set<std::string> ClipboardService::ignoredApps() const
{
    const auto stored = m_preferences.string(Clipboard::ignoredAppsKey);
    // The defaults hold only while nothing is stored; a stored list replaces them and is not added
    // to them.
    if (!stored) return Clipboard::defaultIgnoredApps();
    return ConcealSettings::decode(*stored);
}

void ClipboardService::handle(const ClipboardContent& content)
{
    // The picture was written to the folder before this decision; once the copy is refused, no
    // item would name the file and it would stay behind. The stray item is of kind image because
    // deleteImages skips the others.
    const auto dropStored = [this, &content] {
        if (!content.storedPicture) return;
        ClipItem stray{.kind = ClipItem::Kind::image, .imageFile = content.storedPicture};
        deleteImages({stray});
    };
    // With the mark at 7, a reading numbered 6 or 7 is old and 8 is new. A reading that arrives
    // after the service stopped is refused as well.
    if (!m_running || content.change <= m_lastChange) {
        dropStored();
        return;
    }
    // Moved before the checks below, so a copy they refuse still counts as dealt with.
    m_lastChange = content.change;
    qCDebug(clipboardLog, "clipboard: leitura (changeCount %llu)", static_cast<unsigned long long>(content.change));
    if (content.ours) return;
    if (!content.answered) {
        qCInfo(clipboardLog, "clipboard: o dono da cópia não respondeu a tempo; nada gravado");
        return;
    }
    if (Clipboard::shouldIgnore(content.types, content.sourceApp, ignoredApps())) {
        dropStored();
        return;
    }
    const bool hasFiles = !content.paths.empty();
    // A text past the cap was never read: it is not recorded, and no picture beside it stands in for it.
    if (!hasFiles && content.textTooLong) {
        qCInfo(clipboardLog, "clipboard: texto longo demais; nada gravado");
        return;
    }
    // Files win over text: when paths came along, the text is withheld from the classification.
    const auto kind = Clipboard::classify(content.types, hasFiles ? std::nullopt : content.text, hasFiles);
    std::optional<ClipItem> item = kind ? itemFrom(content, *kind) : std::nullopt;
    if (!item) {
        dropStored();
        return;
    }
    ClipHistory history = m_history;
    // The limit is read for each copy, so a changed preference takes effect with the next one.
    const std::vector<ClipItem> dropped = history.add(std::move(*item), limit());
    publish(std::move(history));
    // Must follow publish: before it, the dropped items would still be in m_history, count as
    // users of their own files and keep them on disk.
    deleteImages(dropped);
    save();
}

std::optional<ClipItem> ClipboardService::itemFrom(const ClipboardContent& content, ClipItem::Kind kind)
{
    ClipItem item{.id = newUUID(), .kind = kind, .copiedAt = m_now(), .sourceApp = content.sourceApp};
    switch (kind) {
    case ClipItem::Kind::file: item.paths = content.paths; break;
    case ClipItem::Kind::color: item.text = TextUnits::trimmed(content.text.value_or("")); break;
    case ClipItem::Kind::text:
    case ClipItem::Kind::url:
        // A text of exactly maxTextBytes is still taken; one byte more is refused.
        if (!content.text || content.text->size() > Clipboard::maxTextBytes) return std::nullopt;
        item.text = content.text;
        break;
    case ClipItem::Kind::image: {
        // Also keeps the comparison below honest: without a digest here, items that have none,
        // such as texts, would compare equal to it.
        if (!content.pngDigest) return std::nullopt;
        item.imageDigest = content.pngDigest;
        item.imageWidth = content.pngWidth;
        item.imageHeight = content.pngHeight;
        const bool known = std::any_of(m_history.items.begin(), m_history.items.end(),
                                       [&](const ClipItem& old) { return old.imageDigest == content.pngDigest; });
        if (known) {
            // The older item's file serves; the copy stored for this one goes.
            if (content.storedPicture) {
                std::error_code ignored;
                std::filesystem::remove(m_folder + "/" + *content.storedPicture, ignored);
            }
            // Returned without an imageFile, with the digest alone to tie it to the older item.
            return item;
        }
        // A picture not seen before is worth nothing without its file, so a failed store means no
        // item.
        if (!content.storedPicture) return std::nullopt;
        item.imageFile = content.storedPicture;
        break;
    }
    }
    return item;
}

void ClipboardService::copy(const ClipItem& item)
{
    auto data = std::make_unique<QMimeData>();
    switch (item.kind) {
    case ClipItem::Kind::text:
    case ClipItem::Kind::url:
    case ClipItem::Kind::color: data->setText(qtext(item.text.value_or(""))); break;
    case ClipItem::Kind::image:
        if (const auto path = imageURL(item)) {
            if (const auto bytes = ClipboardFolder::readOwn(*path)) {
                data->setData(QStringLiteral("image/png"), QByteArray::fromStdString(*bytes));
            }
        }
        break;
    case ClipItem::Kind::file: {
        QList<QUrl> urls;
        for (const auto& path : item.paths.value_or(std::vector<std::string>{})) {
            urls.append(QUrl::fromLocalFile(qtext(path)));
        }
        data->setUrls(urls);
        break;
    }
    }
    m_watch.put(std::move(data));
    // Read after the put, so that the mark covers the change just made and the item is not
    // recorded as a new copy.
    m_lastChange = m_watch.changeCount();
}

// Gives a file path, not a URL, and does not check that the file exists. The name can come from
// the history file on disk, so it must pass as an image file name before it is joined to the
// folder.
std::optional<std::string> ClipboardService::imageURL(const ClipItem& item) const
{
    if (!item.imageFile || !ClipHistory::isImageFileName(*item.imageFile)) return std::nullopt;
    return m_folder + "/" + *item.imageFile;
}

void ClipboardService::replaceText(const ClipItem& item, const std::string& text)
{
    ClipHistory history = m_history;
    // When the history refuses the edit, the clipboard and the file stay as they are too.
    if (!history.replaceText(item.id, text, m_now())) return;
    publish(std::move(history));
    putText(text);
    save();
}

void ClipboardService::putText(const std::string& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(qtext(text));
    m_watch.put(std::move(data));
    m_lastChange = m_watch.changeCount();
}

void ClipboardService::remove(const ClipItem& item)
{
    ClipHistory history = m_history;
    if (auto removed = history.remove(item.id)) {
        publish(std::move(history));
        // Uses the removed copy, not the parameter: item may be a reference into m_history, which
        // publish has just replaced.
        deleteImages({*removed});
    }
    save();
}

void ClipboardService::removeAll()
{
    publish({});
    // Copies read before this moment, pictures stored for them included, are not recorded.
    m_lastChange = m_watch.changeCount();
    std::error_code ignored;
    // No empty history is written: the next save or stored picture makes the folder again through
    // prepare, and a start without the folder begins empty.
    std::filesystem::remove_all(m_folder, ignored);
}

void ClipboardService::toggleFavorite(const std::string& id)
{
    ClipHistory history = m_history;
    history.toggleFavorite(id);
    publish(std::move(history));
    save();
}

// Writes the whole history each time. A failure is only logged; memory then stays ahead of the
// file until a later save succeeds.
void ClipboardService::save()
{
    if (FileError error = ClipboardFolder::write(m_folder, historyFile, m_history.encoded())) {
        qCWarning(clipboardLog, "clipboard: history.json não foi gravado: %s", error.message.c_str());
    }
}

// Expects m_history to be without these items already. A file that another item still names is
// kept.
void ClipboardService::deleteImages(const std::vector<ClipItem>& items)
{
    for (const auto& item : items) {
        if (item.kind != ClipItem::Kind::image || !item.imageFile || !ClipHistory::isImageFileName(*item.imageFile)) {
            continue;
        }
        const bool used = std::any_of(m_history.items.begin(), m_history.items.end(),
                                      [&item](const ClipItem& other) { return other.imageFile == item.imageFile; });
        if (used) continue;
        std::error_code ignored;
        std::filesystem::remove(m_folder + "/" + *item.imageFile, ignored);
    }
}

// The one place that assigns m_history. An equal history emits nothing, and the signal comes after
// the assignment so that listeners reading history() get the new one.
void ClipboardService::publish(ClipHistory history)
{
    if (history == m_history) return;
    m_history = std::move(history);
    emit historyChanged();
}

}  // namespace skerrow
