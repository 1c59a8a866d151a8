#pragma once

#include "Skerrow/Platform/ClipboardWatch.h"
#include "SkerrowKit/Features/Clipboard/ClipHistory.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

/// The clipboard history: while it is on (its preference and its module), every new copy the watch reads is
/// recorded by the history's rules, pictures kept as PNG files beside "history.json" in its own folder (0700,
/// files 0600 from their first byte). The tab shows it and acts on it through here.
class ClipboardService : public QObject {
    Q_OBJECT

public:
    struct Context {
        Preferences& defaults;
        ClipboardWatch& watch;
        /// Its folder: the data folder's "clipboard".
        std::string folder;
        std::function<Date()> now;
    };

    explicit ClipboardService(Context context, QObject* parent = nullptr);

    /// Starts (reading the file, leaving what is on the clipboard now unrecorded) or stops by the preferences.
    void refresh();
    bool isRunning() const { return m_running; }
    /// The preference and the module are both on.
    bool enabled() const;

    const ClipHistory& history() const { return m_history; }
    ClipFilter filter() const { return m_filter; }
    void setFilter(ClipFilter filter);
    /// Whether copies are seen here at all, and whether the program that made one can be told (without that, the
    /// ignored applications cannot be).
    bool watches() const { return m_watch.watches(); }
    bool knowsSources() const { return m_watch.knowsSources(); }

    /// Puts the item back on the clipboard; the history does not change.
    void copy(const ClipItem& item);
    /// The path of the item's picture; nothing when it names none.
    std::optional<std::string> imageURL(const ClipItem& item) const;
    /// Edits a text item and puts the new text on the clipboard.
    void replaceText(const ClipItem& item, const std::string& text);
    /// Puts a text on the clipboard without recording it.
    void putText(const std::string& text);
    void remove(const ClipItem& item);
    /// Empties the history and deletes the folder.
    void removeAll();
    /// Flips an item's pin and saves.
    void toggleFavorite(const std::string& id);
    void save();

    const std::string& folder() const { return m_folder; }

signals:
    void historyChanged();
    void filterChanged();
    void runningChanged();

private:
    void handle(const ClipboardContent& content);
    std::optional<ClipItem> itemFrom(const ClipboardContent& content, ClipItem::Kind kind);
    int limit() const;
    std::set<std::string> ignoredApps() const;
    void deleteImages(const std::vector<ClipItem>& items);
    void publish(ClipHistory history);

    Preferences& m_preferences;
    ClipboardWatch& m_watch;
    std::string m_folder;
    std::function<Date()> m_now;
    ClipHistory m_history;
    ClipFilter m_filter = ClipFilter::recent;
    std::uint64_t m_lastChange = 0;
    bool m_running = false;
};

}  // namespace skerrow
