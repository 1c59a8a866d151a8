/*
 * Turns a symbol name into an SVG file and paints that file in one colour inside a square. A name
 * is looked up among the bundled resources first, then through a fixed table among the icon
 * themes' files on disk. Lookups walk the disk once and share the result under one lock; the walk
 * can be started early on its own thread, and a lookup that arrives sooner waits for it. An item
 * finds its file when its name changes, renders it when the file or pixel size changes, and tints
 * a copy at each repaint.
 */
#include "Skerrow/Design/SymbolIcon.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cstring>
#include <future>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace skerrow {

namespace Symbols {
namespace {

/// Symbol names and the freedesktop icon that draws each.
const QHash<QString, QString>& table()
{
    // Built on the first call and kept until the program ends; C++ makes that first initialisation
    // thread-safe. Several symbols may share one icon, as "checkmark" and "checkmark.seal" both
    // give "emblem-ok". Write the values without "-symbolic", because file() tries that suffix
    // itself: with it written here, the lookup would look for the suffix twice over. A key listed
    // twice ends up as one entry.
    static const QHash<QString, QString> names = {
        {QStringLiteral("airplayaudio"), QStringLiteral("send-to")},
        {QStringLiteral("airpods"), QStringLiteral("audio-headphones")},
        {QStringLiteral("airpodsmax"), QStringLiteral("audio-headphones")},
        {QStringLiteral("airpodspro"), QStringLiteral("audio-headphones")},
        {QStringLiteral("alarm"), QStringLiteral("alarm")},
        {QStringLiteral("app.badge"), QStringLiteral("view-app-grid")},
        {QStringLiteral("archivebox"), QStringLiteral("package-x-generic")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("edit-undo")},
        {QStringLiteral("arrow.down"), QStringLiteral("go-down")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("folder-download")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("folder-download")},
        {QStringLiteral("arrow.down.right.and.arrow.up.left"), QStringLiteral("view-restore")},
        {QStringLiteral("arrow.down.to.line"), QStringLiteral("go-bottom")},
        {QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"),
         QStringLiteral("object-flip-horizontal")},
        {QStringLiteral("arrow.left.arrow.right"), QStringLiteral("media-playlist-consecutive")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("view-refresh")},
        {QStringLiteral("arrow.triangle.swap"), QStringLiteral("edit-find-replace")},
        {QStringLiteral("arrow.up"), QStringLiteral("go-up")},
        {QStringLiteral("arrow.up.circle.fill"), QStringLiteral("go-up")},
        {QStringLiteral("arrow.up.forward.square"), QStringLiteral("go-jump")},
        {QStringLiteral("arrow.up.right"), QStringLiteral("go-jump")},
        {QStringLiteral("arrow.up.to.line"), QStringLiteral("go-top")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("edit-undo")},
        {QStringLiteral("backward"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("battery.0percent"), QStringLiteral("battery-level-0")},
        {QStringLiteral("battery.25percent"), QStringLiteral("battery-level-20")},
        {QStringLiteral("battery.50percent"), QStringLiteral("battery-level-50")},
        {QStringLiteral("battery.75percent"), QStringLiteral("battery-level-70")},
        {QStringLiteral("battery.100percent"), QStringLiteral("battery-level-100")},
        {QStringLiteral("battery.100percent.bolt"), QStringLiteral("battery-level-100-charged")},
        {QStringLiteral("beats.headphones"), QStringLiteral("audio-headphones")},
        {QStringLiteral("bell.badge"), QStringLiteral("preferences-system-notifications")},
        {QStringLiteral("bell.fill"), QStringLiteral("preferences-system-notifications")},
        {QStringLiteral("bubble.left.fill"), QStringLiteral("chat-message-new")},
        {QStringLiteral("calendar"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("calendar.badge.clock"), QStringLiteral("appointment-soon")},
        {QStringLiteral("calendar.badge.plus"), QStringLiteral("appointment-new")},
        {QStringLiteral("camera"), QStringLiteral("camera-photo")},
        {QStringLiteral("camera.viewfinder"), QStringLiteral("camera-photo")},
        {QStringLiteral("capsule.tophalf.filled"), QStringLiteral("view-restore")},
        {QStringLiteral("chart.bar"), QStringLiteral("power-profile-balanced")},
        {QStringLiteral("checklist"), QStringLiteral("view-list-bullet")},
        {QStringLiteral("checkmark"), QStringLiteral("emblem-ok")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("emblem-ok")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-ok")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("emblem-ok")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up")},
        {QStringLiteral("circle.dotted"), QStringLiteral("content-loading")},
        {QStringLiteral("clock"), QStringLiteral("preferences-system-time")},
        {QStringLiteral("cpu"), QStringLiteral("computer")},
        {QStringLiteral("clock.fill"), QStringLiteral("preferences-system-time")},
        {QStringLiteral("cloud.bolt.rain.fill"), QStringLiteral("weather-storm")},
        {QStringLiteral("cloud.drizzle.fill"), QStringLiteral("weather-showers-scattered")},
        {QStringLiteral("cloud.fill"), QStringLiteral("weather-overcast")},
        {QStringLiteral("cloud.fog.fill"), QStringLiteral("weather-fog")},
        {QStringLiteral("cloud.heavyrain.fill"), QStringLiteral("weather-showers")},
        {QStringLiteral("cloud.moon.fill"), QStringLiteral("weather-few-clouds-night")},
        {QStringLiteral("cloud.rain.fill"), QStringLiteral("weather-showers")},
        {QStringLiteral("cloud.snow.fill"), QStringLiteral("weather-snow")},
        {QStringLiteral("cloud.sun"), QStringLiteral("weather-few-clouds")},
        {QStringLiteral("cloud.sun.fill"), QStringLiteral("weather-few-clouds")},
        {QStringLiteral("command"), QStringLiteral("preferences-desktop-keyboard-shortcuts")},
        {QStringLiteral("computermouse"), QStringLiteral("input-mouse")},
        {QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("network-wireless")},
        {QStringLiteral("display"), QStringLiteral("video-display")},
        {QStringLiteral("doc"), QStringLiteral("text-x-generic")},
        {QStringLiteral("doc.on.clipboard"), QStringLiteral("edit-paste")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("edit-copy")},
        {QStringLiteral("doc.zipper"), QStringLiteral("package-x-generic")},
        {QStringLiteral("paintpalette"), QStringLiteral("preferences-color")},
        {QStringLiteral("eraser"), QStringLiteral("edit-clear")},
        {QStringLiteral("ellipsis"), QStringLiteral("view-more-horizontal")},
        {QStringLiteral("envelope.fill"), QStringLiteral("mail-unread")},
        {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("dialog-error")},
        {QStringLiteral("exclamationmark.shield"), QStringLiteral("security-low")},
        {QStringLiteral("exclamationmark.shield.fill"), QStringLiteral("security-low")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("eye"), QStringLiteral("view-reveal")},
        {QStringLiteral("eye.fill"), QStringLiteral("view-reveal")},
        {QStringLiteral("eye.slash"), QStringLiteral("view-conceal")},
        {QStringLiteral("flag.fill"), QStringLiteral("emoji-flags")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("forward"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("gauge.with.dots.needle.0percent"), QStringLiteral("power-profile-power-saver")},
        {QStringLiteral("gauge.with.dots.needle.33percent"), QStringLiteral("power-profile-balanced")},
        {QStringLiteral("gauge.with.dots.needle.50percent"), QStringLiteral("power-profile-balanced")},
        {QStringLiteral("gearshape"), QStringLiteral("emblem-system")},
        {QStringLiteral("hand.raised"), QStringLiteral("action-unavailable")},
        {QStringLiteral("hand.raised.fill"), QStringLiteral("action-unavailable")},
        {QStringLiteral("headphones"), QStringLiteral("audio-headphones")},
        {QStringLiteral("heart"), QStringLiteral("emote-love")},
        {QStringLiteral("heart.fill"), QStringLiteral("emote-love")},
        {QStringLiteral("hifispeaker"), QStringLiteral("audio-speakers")},
        {QStringLiteral("house"), QStringLiteral("go-home")},
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information")},
        {QStringLiteral("key.fill"), QStringLiteral("dialog-password")},
        {QStringLiteral("keyboard"), QStringLiteral("input-keyboard")},
        {QStringLiteral("laptopcomputer"), QStringLiteral("computer")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("open-menu")},
        {QStringLiteral("link"), QStringLiteral("insert-link")},
        {QStringLiteral("list.bullet"), QStringLiteral("view-list-bullet")},
        {QStringLiteral("list.bullet.rectangle"), QStringLiteral("view-list-bullet")},
        {QStringLiteral("lock.open"), QStringLiteral("changes-allow")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("system-search")},
        {QStringLiteral("mic"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("message.badge"), QStringLiteral("chat-message-new")},
        {QStringLiteral("mic.and.signal.meter"), QStringLiteral("microphone-sensitivity-high")},
        {QStringLiteral("mic.fill"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("minus"), QStringLiteral("list-remove")},
        {QStringLiteral("moon.fill"), QStringLiteral("weather-clear-night")},
        {QStringLiteral("moon.stars"), QStringLiteral("weather-clear-night")},
        {QStringLiteral("moon.stars.fill"), QStringLiteral("weather-clear-night")},
        {QStringLiteral("moon.zzz.fill"), QStringLiteral("weather-clear-night")},
        {QStringLiteral("music.note"), QStringLiteral("audio-x-generic")},
        {QStringLiteral("network"), QStringLiteral("network-wired")},
        {QStringLiteral("note.text"), QStringLiteral("text-x-generic")},
        {QStringLiteral("paintbrush"), QStringLiteral("applications-graphics")},
        {QStringLiteral("pause"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("pause.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("paperplane"), QStringLiteral("mail-send")},
        {QStringLiteral("pencil"), QStringLiteral("document-edit")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic")},
        {QStringLiteral("photo.badge.checkmark"), QStringLiteral("image-x-generic")},
        {QStringLiteral("pin"), QStringLiteral("view-pin")},
        {QStringLiteral("pin.fill"), QStringLiteral("view-pin")},
        {QStringLiteral("pin.slash"), QStringLiteral("view-pin")},
        {QStringLiteral("play"), QStringLiteral("media-playback-start")},
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("plus"), QStringLiteral("list-add")},
        {QStringLiteral("power"), QStringLiteral("system-shutdown")},
        {QStringLiteral("plus.forwardslash.minus"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("plus.rectangle.on.folder"), QStringLiteral("folder-new")},
        {QStringLiteral("puzzlepiece.extension"), QStringLiteral("application-x-addon")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("dialog-question")},
        {QStringLiteral("repeat"), QStringLiteral("media-playlist-repeat")},
        {QStringLiteral("repeat.1"), QStringLiteral("media-playlist-repeat-song")},
        {QStringLiteral("shuffle"), QStringLiteral("media-playlist-shuffle")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("emblem-system")},
        {QStringLiteral("sparkles"), QStringLiteral("starred")},
        {QStringLiteral("speaker.slash.fill"), QStringLiteral("audio-volume-muted")},
        {QStringLiteral("speaker.wave.1.fill"), QStringLiteral("audio-volume-low")},
        {QStringLiteral("speaker.wave.2"), QStringLiteral("audio-volume-medium")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("audio-volume-medium")},
        {QStringLiteral("speaker.wave.3.fill"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("sparkles"), QStringLiteral("starred")},
        {QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("view-paged")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-save")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("view-grid")},
        {QStringLiteral("star.fill"), QStringLiteral("starred")},
        {QStringLiteral("stop.circle.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("weather-clear")},
        {QStringLiteral("terminal"), QStringLiteral("utilities-terminal")},
        {QStringLiteral("text.alignleft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("text.bubble"), QStringLiteral("chat-message-new")},
        {QStringLiteral("text.viewfinder"), QStringLiteral("edit-find")},
        {QStringLiteral("timer"), QStringLiteral("alarm")},
        {QStringLiteral("text.append"), QStringLiteral("insert-text")},
        {QStringLiteral("textformat"), QStringLiteral("format-text-rich")},
        {QStringLiteral("trash"), QStringLiteral("user-trash")},
        {QStringLiteral("tray"), QStringLiteral("folder")},
        {QStringLiteral("tray.and.arrow.down"), QStringLiteral("folder-download")},
        {QStringLiteral("video"), QStringLiteral("camera-video")},
        {QStringLiteral("video.fill"), QStringLiteral("camera-video")},
        {QStringLiteral("video.slash"), QStringLiteral("camera-disabled")},
        {QStringLiteral("waveform"), QStringLiteral("audio-x-generic")},
        {QStringLiteral("xmark"), QStringLiteral("window-close")},
        {QStringLiteral("xmark.circle"), QStringLiteral("window-close")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("window-close")},
    };
    return names;
}

/// The icon themes to search, the user's first, and the folders they may be in. Asks the application, so it is
/// read on the main thread.
struct ThemeSearch {
    // Order is rank: a file name found in an earlier theme is not replaced by a later one.
    QStringList themes;
    // Folders that hold theme folders, such as "/usr/share/icons"; drawingsIn() appends a slash
    // and the theme's name to each.
    QStringList bases;
};

// Collects everything the walk needs from the application into plain lists, so the walk itself can
// run on another thread without asking Qt's icon settings again.
ThemeSearch themeSearch()
{
    ThemeSearch search;
    // The two fixed themes come last, so they only fill in names that the user's theme and the
    // fallback theme lack.
    for (const QString& theme :
         {QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
        // An unset theme name is empty and would make the base folder itself the theme, walking
        // every theme under it. Repeats are dropped as well: a theme of "Adwaita" with a fallback
        // of "hicolor" leaves just those two in the list instead of four.
        if (!theme.isEmpty() && !search.themes.contains(theme)) search.themes << theme;
    }
    // The platform's own search paths, and the XDG ones: some platforms (offscreen, bare X) give none.
    search.bases = QIcon::themeSearchPaths();
    // locateAll() returns the "icons" folders that exist under the data locations, the user's own
    // data folder ahead of the system's. They are appended, so the platform's paths keep their
    // precedence.
    for (const QString& base : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory)) {
        // The comparison is on the path's text alone. One folder reached under two spellings would
        // be walked twice, which costs time but changes no result, since the first file found for
        // a name stays.
        if (!search.bases.contains(base)) search.bases << base;
    }
    return search;
}

// What the walk does with an entry: a file may be a drawing, a folder is descended into, and other
// is skipped. Sockets, devices, broken links and entries that cannot be examined all end up as
// other.
enum class Entry { file, folder, other };

/// What a folder's entry is: a link to a file counts as the file, a link to a folder is not walked into.
Entry kindOf(const dirent& entry, const QByteArray& path)
{
    // On many file systems readdir() already reports the type, so a plain file or folder needs no
    // further system call here.
    unsigned char type = entry.d_type;
    struct stat status {};
    // Some file systems leave the type unknown, and only then is the entry examined by path.
    if (type == DT_UNKNOWN) {
        // lstat() describes a link itself, where stat() would describe its target. With stat()
        // here a link to a folder would look like a real folder and be walked into.
        if (::lstat(path.constData(), &status) != 0) return Entry::other;
        // Brings the mode to the same DT_ values readdir() gives, so the checks below serve both
        // cases. Anything else becomes 0, which matches none of them and falls through to other.
        type = S_ISLNK(status.st_mode)   ? DT_LNK
               : S_ISDIR(status.st_mode) ? DT_DIR
               : S_ISREG(status.st_mode) ? DT_REG
                                         : 0;
    }
    if (type == DT_REG) return Entry::file;
    if (type == DT_DIR) return Entry::folder;
    // Only links get past this line, and stat() now follows the link to its target. It fails for a
    // link whose target is gone, which then counts as other.
    if (type != DT_LNK || ::stat(path.constData(), &status) != 0) return Entry::other;
    // A link to a folder is turned away here. Following it could lead back to a parent folder and
    // make the recursion endless.
    return S_ISREG(status.st_mode) ? Entry::file : Entry::other;
}

/// Adds every SVG under the folder, and its subfolders as they come, by file name; a name found before keeps its
/// file. Read with the system's own calls: a theme holds hundreds of folders, and Qt's iterator asks about each
/// entry again, at three times the cost.
void addDrawings(const QByteArray& folder, QHash<QString, QString>& files)
{
    // The stream stays open while subfolders are read, so one descriptor is in use for each level
    // of depth.
    DIR* listing = ::opendir(folder.constData());
    // Not every theme exists under every base, so a folder that cannot be opened simply adds
    // nothing.
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        // Leaves out "." and "..", without which the recursion would re-enter the same folder or
        // climb to its parent. Hidden files and folders are passed over too.
        if (name[0] == '.') continue;
        // Kept as raw bytes for the system calls; only names that are stored get decoded to
        // QString. The path is a copy, so it does not depend on the directory entry, which the
        // next readdir() may overwrite.
        const QByteArray path = folder + '/' + name;
        const Entry kind = kindOf(*entry, path);
        // Subfolders share the same map, so a name met deeper down competes with those already
        // found. Which size folder of a theme supplies a drawing therefore depends on the order
        // readdir() returns them.
        if (kind == Entry::folder) {
            addDrawings(path, files);
            continue;
        }
        const std::size_t length = std::strlen(name);
        // The length test comes first because name + length - 4 would point before the start of a
        // shorter name. "go-down-symbolic.svg" is 20 characters long, its last four match, and the
        // 16 before them become the key. The match is case-sensitive, so ".SVG" is passed over.
        if (kind != Entry::file || length <= 4 || std::strcmp(name + length - 4, ".svg") != 0) continue;
        const QString drawing = QFile::decodeName(QByteArray(name, qsizetype(length - 4)));
        // Not overwriting is what gives earlier themes and bases their precedence; a plain insert
        // would let the last one win.
        if (!files.contains(drawing)) files.insert(drawing, QFile::decodeName(path));
    }
    ::closedir(listing);
}

// Gives both ways of searching one entry point: startFinding() hands it to a thread and file()
// calls it directly. It takes no lock, so file() can wait for the thread while holding one.
QHash<QString, QString> themeFiles(const ThemeSearch& search) { return drawingsIn(search.themes, search.bases); }

/// The themes' files, once found, and the search begun ahead of the first symbol.
struct Found {
    // Guards both members below. Take it before reading or changing either, since the map is
    // filled on first demand.
    QMutex lock;
    // Unset means no search has been collected yet. An empty map is different: the search ran and
    // found nothing, and it is not repeated. Once set, the map stays, so a theme changed later is
    // not picked up.
    std::optional<QHash<QString, QString>> files;
    // Valid from startFinding() until file() collects the result, and invalid before and after
    // that.
    std::future<QHash<QString, QString>> searching;
};

// One shared instance, made on first use. When it is destroyed at exit with a search still
// uncollected, the future from std::async waits for its thread to finish.
Found& found()
{
    static Found found;
    return found;
}

}  // namespace

// An unknown symbol gives a null string, which file() tests with isEmpty().
QString themeIconName(const QString& symbol) { return table().value(symbol); }

// The names come in the hash's own order, which is not sorted and may differ between runs.
QStringList mappedNames() { return table().keys(); }

QHash<QString, QString> drawingsIn(const QStringList& themes, const QStringList& bases)
{
    QHash<QString, QString> files;
    // Themes form the outer loop, so theme rank outweighs base rank. For themes A and B with bases
    // x and y the order is x/A, y/A, x/B, y/B: a drawing of A in the second base still beats one
    // of B in the first.
    for (const QString& theme : themes) {
        for (const QString& base : bases) addDrawings(QFile::encodeName(base + QLatin1Char('/') + theme), files);
    }
    return files;
}

QString file(const QString& symbol)
{
    // A cleared name has no drawing, and returning here spares it both lookups.
    if (symbol.isEmpty()) return {};
    const QString bundled = QStringLiteral(":/Skerrow/Design/symbols/%1.svg").arg(symbol);
    // A bundled drawing wins over the desktop's and needs neither the table nor the themes, so
    // such a symbol does not wait for the walk.
    if (QFileInfo::exists(bundled)) return bundled;
    const QString icon = themeIconName(symbol);
    // Returns before the lock is taken, so a name the table lacks does not wait for the walk
    // either.
    if (icon.isEmpty()) return {};

    Found& themes = found();
    // Held until the value has been read from the map, so callers that arrive during the first
    // search wait here and then find it done.
    QMutexLocker locker(&themes.lock);
    // get() blocks until the thread is done and may be called only once per future, which is why
    // its result moves into files. If startFinding() was not called, the whole walk happens here
    // on the caller's thread. The lookup below prefers the suffix across all themes: with
    // "go-down" in the first theme and "go-down-symbolic" only in the last, the last theme's file
    // is returned.
    if (!themes.files) themes.files = themes.searching.valid() ? themes.searching.get() : themeFiles(themeSearch());
    // One-colour drawings first: they take the symbol's colour.
    return themes.files->value(icon + QStringLiteral("-symbolic"), themes.files->value(icon));
}

void startFinding()
{
    Found& themes = found();
    QMutexLocker locker(&themes.lock);
    // Both tests are needed to keep the walk from running twice: the future is valid while a
    // search is pending, and files is set once it has been collected. The arguments of std::async
    // are evaluated before the thread starts, so themeSearch() runs on the calling thread and only
    // the walk runs on the new one.
    if (!themes.files && !themes.searching.valid())
        themes.searching = std::async(std::launch::async, themeFiles, themeSearch());
}

}  // namespace Symbols

SymbolIcon::SymbolIcon(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    // Sets the default size here because setPointSize() returns early when given the value already
    // held, so asking for 13 would otherwise leave the item without an implicit size.
    setImplicitSize(m_pointSize, m_pointSize);
}

void SymbolIcon::setName(const QString& name)
{
    if (m_name == name) return;
    m_name = name;
    // Resolved before nameChanged is emitted, because the placeholder property shares that signal
    // and reads m_file. The first theme symbol may block here until the walk is done.
    m_file = Symbols::file(name);
    emit nameChanged();
    update();
}

void SymbolIcon::setColor(const QColor& color)
{
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    // A repaint is enough: the rendered drawing holds no trace of the colour, which paint()
    // applies to a copy.
    update();
}

void SymbolIcon::setPointSize(qreal pointSize)
{
    if (qFuzzyCompare(m_pointSize, pointSize)) return;
    m_pointSize = pointSize;
    // Affects only a dimension that has no explicit width or height. The pixel size is worked out
    // again in paint(), from the item's actual box.
    setImplicitSize(pointSize, pointSize);
    emit pointSizeChanged();
}

void SymbolIcon::paint(QPainter* painter)
{
    const QRectF box = boundingRect();
    // An item without area has no pixels to render, and the divisions by side below would have
    // nothing to work on.
    if (box.isEmpty()) return;
    const qreal side = std::min(box.width(), box.height());
    // Centres the largest square that fits. In a box 20 wide and 13 high, side is 13 and the
    // square starts at (3.5, 0).
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);

    // Without a window there is no screen scale to ask for, so one point counts as one pixel.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounds to whole pixels: 13 points give 26 pixels at scale 2, and 19.5 becomes 20 at scale
    // 1.5.
    const QSize pixels = (square.size() * scale).toSize();
    // Renders again only when the file or the pixel size differs from the last attempt. A failed
    // attempt is remembered too, so a file that is no valid SVG is not read at each repaint.
    if (m_drawnFile != m_file || m_drawnPixels != pixels) drawSymbol(pixels, scale, square.size());
    // Null both when the name has no file and when the renderer rejected the file. The ring's pen
    // is a twelfth of the side but at least 1, so it stays visible at small sizes: 24 points give
    // 2, and 8 points give 1.
    if (m_drawing.isNull()) {
        // A dotted ring in the symbol's colour holds the place of a drawing we do not have.
        QPen pen(m_color, std::max(1.0, side / 12));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Insets the ring by a sixth on each side, leaving two thirds of the square: 24 points
        // give a ring 16 across. The pen straddles the outline, so the inset also keeps the stroke
        // within the square.
        painter->drawEllipse(square.adjusted(side / 6, side / 6, -side / 6, -side / 6));
        return;
    }
    // The copy shares its pixels with m_drawing until the painter below writes to it, then gets
    // its own. Tinting m_drawing itself would lose the rendering that later colours start from.
    QImage tinted = m_drawing;
    {
        // The inner scope ends this painter before the image is drawn, so its work is finished and
        // the image is no longer being painted on.
        QPainter drawing(&tinted);
        // SourceIn replaces the colour and keeps the shape: each pixel takes the fill colour
        // multiplied by the alpha already there. An edge pixel at half alpha gets the colour at
        // half strength, and an icon of several colours becomes a one-colour silhouette.
        drawing.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // Measured in points, not pixels: the copy carries the device pixel ratio, so at scale 2 a
        // fill of 13 by 13 covers 26 by 26 pixels.
        drawing.fillRect(QRectF(QPointF(), square.size()), m_color);
    }
    painter->drawImage(square.topLeft(), tinted);
}

void SymbolIcon::drawSymbol(QSize pixels, qreal scale, QSizeF size)
{
    // Noted before anything can fail, so that paint() does not retry the same file and size.
    m_drawnFile = m_file;
    m_drawnPixels = pixels;
    // Drops the previous symbol first. Each early return below then leaves a null image, which
    // paint() shows as the ring.
    m_drawing = QImage();
    if (m_file.isEmpty()) return;
    QSvgRenderer renderer(m_file);
    if (!renderer.isValid()) return;
    m_drawing = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Must precede the painter, which takes its scale from the image when it begins. Later it also
    // makes drawImage() lay the pixels out at their size in points.
    m_drawing.setDevicePixelRatio(scale);
    // A new QImage has uninitialised memory, and leftover alpha would show up as coloured noise
    // after tinting.
    m_drawing.fill(Qt::transparent);
    QPainter drawing(&m_drawing);
    // Keeps a drawing that is not square from being stretched: one twice as wide as high fills 13
    // by 6.5 points of a 13-point square.
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&drawing, QRectF(QPointF(), size));
}

}  // namespace skerrow
