// The clipboard history at its fullest, run by hand under a display (build/bench/bench/ClipboardTabBench): 1,000
// items (every fifth a picture, kept as a file) read from history.json, the memory the history keeps, and the
// Clipboard tab shown from nothing to its first frame. The goals: the tab opens in under 100 ms, and the history
// keeps no picture in memory (a few MB for 1,000 items). Also what watching the clipboard costs while nothing is
// copied: the reading thread's CPU time over five idle seconds (the goal: none).
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Clipboard/ClipboardPageModel.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/X11ClipboardWatch.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// A statically linked QML plugin has to be named in the program, or the linker may drop it and the
// import in the QML below would fail.
Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

namespace {

// Drops the action it is given and hands back a cancel that does nothing, so no timed work runs
// during the measurements.
class Immediate : public Scheduling {
public:
    CancelAction schedule(double, std::function<void()>) override
    {
        return [] {};
    }
};

/// The resident memory: the heap's own count is not kept under the sanitizers.
double heldMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line gives kilobytes, as in "VmRSS: 20480 kB". Cutting six characters removes the
        // label, stod skips the blanks and stops at the unit, and the division makes 20.0 MB of
        // it.
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

std::string png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Builds the items in memory and writes only the picture files. The folder must exist already,
// since ofstream makes no directories; the caller writes the encoded history itself.
ClipHistory fullHistory(const std::string& folder, int count)
{
    ClipHistory history;
    // Encoded once and written out again for each picture item, so the set-up does not compress
    // the same image hundreds of times.
    const std::string picture = png(1024);
    for (int i = 0; i < count; ++i) {
        // Eight hex digits and 28 fixed characters make 36, plus the terminating zero. Item 10
        // becomes 0000000A-0000-4000-8000-000000000000.
        char id[37];
        std::snprintf(id, sizeof id, "%08X-0000-4000-8000-000000000000", i);
        // Newest first, one minute apart: item 0 carries the time the fixed clocks below return,
        // item 999 one 16 h 39 min earlier.
        ClipItem item{.id = id, .copiedAt = Date{1'800'000'000.0 - i * 60}};
        if (i % 5 == 0) {
            item.kind = ClipItem::Kind::image;
            item.imageFile = std::string(id) + ".png";
            // The files hold the same bytes, but the index at the end keeps the digests distinct:
            // item 5 gets 64 times "f" and then "5", item 10 gets "e" and "10".
            item.imageDigest = std::string(64, 'a' + i % 6) + std::to_string(i);
            item.imageWidth = item.imageHeight = 1024;
            std::ofstream(folder + "/" + *item.imageFile, std::ios::binary) << picture;
        } else {
            item.kind = ClipItem::Kind::text;
            item.text = "Um texto copiado número " + std::to_string(i) + "\n" + std::string(400, 'x');
        }
        // Favourites keep every item past the limit.
        item.favorite = true;
        history.items.push_back(std::move(item));
    }
    return history;
}

// Returns 0 for a thread of another name, so the caller can add up all of them. The name compared
// has 15 characters, the most Linux keeps for a thread.
double threadSeconds(const std::string& task)
{
    std::ifstream comm(task + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name != "clipboard-watch") return 0;
    std::ifstream stat(task + "/stat");
    std::string line;
    std::getline(stat, line);
    // The second field is the thread's name in parentheses, which may itself hold blanks or
    // parentheses, so the fields are counted from after the last one.
    const auto close = line.rfind(')');
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; fields >> field; ++i) {
        // Counting starts at the state, the third field of the line, so 12 and 13 here are fields
        // 14 and 15: user and system time in clock ticks. At 100 ticks a second, 20 and 5 give
        // 0.25 s.
        if (i == 12 || i == 13) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// CPU seconds of the clipboard's reading thread.
double watchSeconds()
{
    double seconds = 0;
    // Linux lists each thread of the process as a folder named by its id.
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        seconds += threadSeconds("/proc/self/task/" + task.toStdString());
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir home;
    const std::string folder = home.path().toStdString() + "/clipboard";
    QDir().mkpath(QString::fromStdString(folder));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // service reads it. An argument replaces the count of 1,000.
    std::ofstream(folder + "/history.json") << fullHistory(folder, argc > 1 ? std::atoi(argv[1]) : 1000).encoded();

    MemoryPreferences defaults;
    defaults.set(Clipboard::enabledKey, true);
    DisplayOptions options;
    Theme theme(defaults, options);
    X11ClipboardWatch watch(Clipboard::maxTextBytes, Clipboard::maxImageBytes);
    Immediate never;
    OnDeviceModel model;
    ClipboardService service(
        {.defaults = defaults, .watch = watch, .folder = folder, .now = [] { return Date{1'800'000'000}; }});
    TextAssistService assist(model);

    // Taken once the application, theme, watch and service exist, so the difference shows what
    // reading the history adds and not what they cost.
    const double before = heldMegabytes();
    QElapsedTimer load;
    load.start();
    service.refresh();
    const double loaded = static_cast<double>(load.nsecsElapsed()) / 1e6;
    const double kept = heldMegabytes() - before;
    std::printf("history of %zu items: read in %.1f ms, resident memory %.1f MB more\n", service.history().items.size(),
                loaded, kept);

    ClipboardPageModel page({.clipboard = service,
                             .defaults = defaults,
                             .scheduler = never,
                             .now = [] { return Date{1'800'000'000}; },
                             .preview = {.clipboard = service,
                                         .assist = assist,
                                         .scheduler = never,
                                         .openURL = [](const QUrl&) {},
                                         .reveal = [](const QStringList&) {}}});
    // Declared after the page, so it is destroyed first and its context does not outlive the
    // object it points to.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("clipboardPage", &page);
    QQuickWindow window;
    window.resize(748, 246);
    window.show();
    bool framed = false;
    // The empty window is shown and waited for first, so that creating its surface does not count
    // towards the tab's time.
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&framed] { framed = true; });
    while (!framed) QGuiApplication::processEvents(QEventLoop::AllEvents, 10);

    // The first showing also loads the types of the tab; the page is made afresh each time the tab is entered.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Skerrow.Clipboard\nClipboardTab { model: clipboardPage; width: 748; "
                      "height: 246 }",
                      QUrl());
    QQuickItem* tab = nullptr;
    for (const char* showing : {"first", "again"}) {
        // Does nothing on the first round. On the second it removes the tab just shown, so the new
        // one is built from scratch, with its QML types already loaded.
        delete tab;
        // Cleared before the tab is made; left true from the frame before, it would end the wait
        // below at once.
        framed = false;
        QElapsedTimer open;
        open.start();
        tab = qobject_cast<QQuickItem*>(component.create());
        // A mistake in the QML or a missing import shows up here as a null item.
        if (!tab) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        const double created = static_cast<double>(open.nsecsElapsed()) / 1e6;
        // An item is drawn only once it hangs in a window's item tree, so the frame waited for
        // next is the one that includes the tab. This sets the visual parent and does not pass on
        // ownership.
        tab->setParentItem(window.contentItem());
        while (!framed) QGuiApplication::processEvents(QEventLoop::AllEvents, 1);
        std::printf("the tab over the history, %s: made in %.1f ms, first frame in %.1f ms (goal: under 100 ms)\n",
                    showing, created, static_cast<double>(open.nsecsElapsed()) / 1e6);
    }
    std::printf("resident memory after showing it: %.1f MB more than before the history\n", heldMegabytes() - before);

    if (watch.watches()) {
        // Only the difference counts, so the CPU time the thread spent before this point is left
        // out.
        const double idleStart = watchSeconds();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 5000) QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
        std::printf("watching the clipboard for 5 idle seconds: %.3f s of CPU on its thread\n",
                    watchSeconds() - idleStart);
    }
    // The caller owns what create() returns, and the item has to go while its window and engine
    // still exist.
    delete tab;
    return 0;
}
