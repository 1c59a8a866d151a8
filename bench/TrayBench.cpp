// The tray under load, on real files in a temporary home: a thousand files added at once, then zipped. Prints
// how long each took, the longest the main thread was held (a 5 ms timer measures the gaps between its ticks),
// how many times tray.json was written and how many progress reports the zip sent.
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace skerrow;

namespace {

/// The longest gap between the ticks of a 5 ms timer while `done` is false.
double longestStall(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start();
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return static_cast<double>(longest);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    std::vector<std::string> files;
    for (int i = 0; i < 1000; ++i) {
        files.push_back(root + "/files/f" + std::to_string(i) + ".txt");
        std::filesystem::create_directories(root + "/files");
        std::ofstream(files.back()) << "a small file " << i << "\n";
    }
    MemoryPreferences preferences;
    preferences.set("trayLimit", 100);
    MainScheduler scheduler;
    static std::atomic<int> writes = 0;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message == QLatin1String("tray file written")) ++writes;
    });
    TrayService service({.defaults = preferences,
                         .dataFolder = root + "/data",
                         .scheduler = scheduler,
                         .now = [] { return Date{1'800'000'000}; },
                         .copyToClipboard = [](const std::string&) {}});

    QElapsedTimer clock;
    clock.start();
    service.add(files);
    const double addStall = longestStall([&] { return service.entries().size() == 100 && writes.load() == 1; });
    std::printf("add 1000 files: %lld ms, longest main-thread hold %.0f ms, tray.json written %d time(s)\n",
                static_cast<long long>(clock.elapsed()), addStall, writes.load());

    int reports = 0;
    QObject::connect(&service, &TrayService::progressChanged, [&] { ++reports; });
    clock.restart();
    service.perform(DropZone::archive, files);
    const double zipStall = longestStall([&] { return !service.busy(); });
    std::printf("zip 1000 files: %lld ms, longest main-thread hold %.0f ms, %d progress reports, notice \"%s\"\n",
                static_cast<long long>(clock.elapsed()), zipStall, reports,
                service.notice() ? service.notice()->text.c_str() : "");
    return 0;
}
