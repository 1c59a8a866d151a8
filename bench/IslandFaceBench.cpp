// Frame times of the island's face on a real display, by hand:
//
//   cmake --preset bench && cmake --build --preset bench
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench/IslandFaceBench             # default renderer
//   QT_QUICK_BACKEND=software xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench/IslandFaceBench
//
// Two scenes, each for a few seconds: the closed island with a track playing, its audio bars moving 30 times a
// second; and the island opening and closing over and over. Each prints the intervals between swapped frames
// (median, 95th percentile, worst) and the frames dropped at 60 Hz: intervals longer than 1.5 frames between two
// frames that both moved something (a pause after a move ends is no drop). Not a Google Benchmark: it needs the
// render loop.
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)

using namespace skerrow;

namespace {

constexpr double frame = 1000.0 / 60;

struct Scene {
    const char* name;
    double seconds;
    /// Called every 30 ms with the seconds since the scene began: a little more often than the bars glide (1/30 s),
    /// so they never rest between two levels and any pause is a frame the renderer missed.
    std::function<void(double)> step;
};

/// Where every shown item of the tree is and how large: changes from one frame to the next while anything moves.
double layoutSum(const QQuickItem* item)
{
    double sum = item->x() + 3 * item->y() + 5 * item->width() + 7 * item->height() + 11 * item->opacity();
    for (const QQuickItem* child : item->childItems()) {
        if (child->isVisible()) sum += layoutSum(child);
    }
    return sum;
}

void report(const char* name, std::vector<double> intervals)
{
    if (intervals.empty()) {
        std::printf("%-28s no frames\n", name);
        return;
    }
    std::sort(intervals.begin(), intervals.end());
    const auto at = [&](double share) { return intervals[static_cast<std::size_t>(share * (intervals.size() - 1))]; };
    const auto dropped = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 1.5 * frame; });
    std::printf("%-28s frames %5zu  median %5.1f ms  p95 %5.1f ms  worst %5.1f ms  dropped %ld\n", name,
                intervals.size(), at(0.5), at(0.95), intervals.back(), static_cast<long>(dropped));
}

}  // namespace

int main(int argc, char* argv[])
{
    QQuickWindow::setDefaultAlphaBuffer(true);
    QGuiApplication app(argc, argv);
    MemoryPreferences preferences;
    preferences.set("noNotchBarStyle", std::string("alwaysVisible"));
    // No season look unless asked for ("--season christmas" or "--season vice"): the calendar would pick one.
    const QStringList arguments = app.arguments();
    const qsizetype season = arguments.indexOf("--season");
    preferences.set("season.choice", season >= 0 && season + 1 < arguments.size()
                                         ? arguments.at(season + 1).toStdString()
                                         : std::string("off"));
    DisplayOptions options;
    Theme theme(preferences, options);
    IslandFace face(preferences, &theme);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Skerrow.Island\n"
                      "Item { property var face: null\n IslandBody { anchors.fill: parent; face: parent.face } }",
                      QUrl("qrc:/bench/Face.qml"));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.setColor(Qt::transparent);
    window.resize(800, 340);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(800, 340));
    root->setProperty("face", QVariant::fromValue<QObject*>(&face));
    window.show();

    IslandFrame::Input closed;
    closed.activityVisible = true;
    ActivityItem media("media", ActivityKind::media, "Faixa");
    ActivityItem agents("agents", ActivityKind::agents, "2", std::nullopt, std::nullopt, ActivityTone::accent2);
    const ActivityLayout layout(media, std::nullopt, agents, std::nullopt);
    closed.wing = layout.wing();
    face.setFrame(closed);
    face.setLayout(layout);
    NowPlaying track;
    track.title = "Faixa";
    track.isPlaying = true;
    face.setNowPlaying(track);

    const std::vector<Scene> scenes = {
        {"closed, bars moving", 5,
         [&](double t) {
             std::vector<float> levels;
             for (int i = 0; i < 5; ++i) levels.push_back(static_cast<float>(0.5 + 0.5 * std::sin(7 * t + i)));
             face.setLevels(levels);
         }},
        {"opening and closing", 6,
         [&](double t) {
             // Open for 0.6 s, closed for 0.6 s.
             IslandFrame::Input in = closed;
             in.expanded = std::fmod(t, 1.2) < 0.6;
             in.closing = !in.expanded;
             face.setFrame(in);
             face.setPanelOpen(true);
             face.setContentVisible(in.expanded);
         }},
    };

    // Each frame's animations have run on the main thread before it is drawn: whether they moved anything.
    std::atomic<bool> moved = false;
    double lastLayout = 0;
    QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] {
        const double layout = layoutSum(root);
        moved = layout != lastLayout;
        lastLayout = layout;
    });
    // Swaps are told on the render thread, at the moment they happen.
    std::mutex lock;
    std::vector<double> intervals;
    QElapsedTimer clock;
    double last = -1;
    bool lastMoved = false;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            const std::lock_guard<std::mutex> guard(lock);
            const double now = clock.nsecsElapsed() / 1e6;
            const bool moving = moved;
            if (last >= 0 && lastMoved && moving) intervals.push_back(now - last);
            last = now;
            lastMoved = moving;
        },
        Qt::DirectConnection);

    // Waits in the event loop, as the app does: a loop that polls would take a core from the renderer.
    const auto runFor = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Let the first frames and the renderer settle.
    runFor(1000);

    for (const Scene& scene : scenes) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            intervals.clear();
            last = -1;
            lastMoved = false;
            clock.start();
        }
        QTimer step;
        step.setTimerType(Qt::PreciseTimer);
        step.setInterval(30);
        QObject::connect(&step, &QTimer::timeout, [&] { scene.step(clock.elapsed() / 1000.0); });
        step.start();
        runFor(static_cast<int>(scene.seconds * 1000));
        step.stop();
        const std::lock_guard<std::mutex> guard(lock);
        report(scene.name, intervals);
    }
    delete root;
    return 0;
}
