// From the approval card's answer to the helper's allow document, run by hand (build/bench/bench/ApprovalClickBench):
// the real helper holds a permission request against a running sessions service, the card's model shows it, and
// the time runs from the "Permitir" click's call until the helper has printed the allow document on its stdout.
// Median and p95 over 200 requests; the goal is a median below 50 ms.
#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "SkerrowKit/Support/Preferences.h"
#include "bench/BenchHome.h"
#include "bench/ProcessTiming.h"
#include "bench/Verdict.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace skerrow;
using namespace skerrow::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int runs = 200;

const QByteArray request =
    R"({"hook_event_name":"PermissionRequest","session_id":"bench","cwd":"/tmp/bench","tool_name":"Bash",)"
    R"("tool_input":{"command":"ls -la","description":"Lista"}})";
const QByteArray allowOutput =
    R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";

/// Runs delayed work on the next turn: the card's 0.6 s arming would only add the same wait to every run.
class NextTurn : public Scheduling {
public:
    CancelAction schedule(double, std::function<void()> work) override
    {
        QTimer::singleShot(0, std::move(work));
        return [] {};
    }
};

bool until(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    MemoryPreferences preferences;
    NextTurn scheduler;
    PermissionDesk desk(scheduler, systemNow);
    DiscoveryFeed discovery(preferences, UserFolders::fromEnvironment().home, scheduler, systemNow);
    GitPlaceCache gitPlaces(systemNow);
    RemoteBridge bridge(preferences, UserFolders::fromEnvironment(), systemNow);
    SessionsService service(preferences, UserFolders::fromEnvironment(), scheduler, systemNow, desk,
                            {discovery, gitPlaces, bridge});
    ApprovalCardModel card({.scheduler = scheduler,
                            .clock = systemNow,
                            .showing = desk.showing(),
                            .home = "",
                            .answer = [&desk](PermissionAnswer answer) { desk.answer(std::move(answer)); }});
    QObject::connect(&desk, &PermissionDesk::pendingPermissionsChanged,
                     [&card](const auto& pending) { card.setPending(pending); });
    // The open island shows Home.
    desk.setRequestsShown(true);
    QObject view;
    card.setCardShown(&view, true);
    service.start();

    std::vector<double> times;
    int wrong = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess helper;
        helper.start(QStringLiteral(BRIMLET_HOOK_PATH), {});
        helper.write(request);
        helper.closeWriteChannel();
        if (!until([&] { return card.waiting() && card.armed(); })) {
            std::fprintf(stderr, "request %d never reached the card\n", i);
            return 1;
        }
        QByteArray output;
        const auto start = Clock::now();
        card.answer(card.requestID(), ApprovalCardModel::Allow);
        until([&] {
            helper.waitForReadyRead(1);
            output += helper.readAllStandardOutput();
            return output.size() >= allowOutput.size() || helper.state() == QProcess::NotRunning;
        });
        times.push_back(milliseconds(Clock::now() - start));
        helper.waitForFinished(5000);
        output += helper.readAllStandardOutput();
        if (output != allowOutput) ++wrong;
        until([&] { return !card.waiting(); });
    }
    service.suspend();

    const Summary summary = summarise(times);
    std::printf("answer on the card to the helper's allow document, %d requests (ms):\n", runs);
    std::printf("  median %7.3f  p95 %7.3f\n", summary.median, summary.p95);
    std::printf("  goal: median below 50 ms: %s\n", verdict(summary.median < 50));
    std::printf("  documents byte for byte: %s\n", wrong == 0 ? "yes" : "NO");
    return wrong == 0 ? 0 : 1;
}
