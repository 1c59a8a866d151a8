/*
 * Reports the use of the microphone and the cameras by other programs as one activity. Sound
 * events go to applyAudio(); a look at the cameras blocks, so it runs on the service's own pool
 * and its answer returns to applyCamera() on the application's thread. Each side hands m_state its
 * own half, and report() follows when update() returns true. m_looking keeps camera looks from
 * overlapping, and m_generation discards answers from before a stop.
 */
#include "Skerrow/Features/PrivacyIndicator/PrivacyUseService.h"

#include "Skerrow/Platform/CameraUseWatch.h"
#include "SkerrowKit/Support/DisplayLine.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(privacyLog, "com.vardel.brimlet.privacy")

void cancel(CancelAction& action)
{
    // Emptied before the call, so the action runs once even if it leads back here.
    if (action) std::exchange(action, nullptr)();
}

}  // namespace

PrivacyUseService::PrivacyUseService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    // Connected for the service's whole life; cameraChanged() itself ignores signals while
    // stopped.
    if (m_context.cameraWatch)
        connect(m_context.cameraWatch, &CameraUseWatch::changed, this, &PrivacyUseService::cameraChanged);
}

PrivacyUseService::~PrivacyUseService()
{
    cancel(m_settle);
    cancel(m_nextLook);
    // Blocks until a running look ends. Its posted answer then finds the QPointer null.
    m_looks.waitForDone();
}

void PrivacyUseService::start()
{
    if (m_started) return;
    m_started = true;
    m_recorders.start([this](const AudioInputs& inputs, bool changed) {
        if (changed) audioChanged(inputs);
        else applyAudio(inputs);
    });
    // False without a watch or when it fails to start; looks then repeat on the scheduler.
    m_watching = m_context.cameraWatch && m_context.cameraWatch->start();
    cameraChanged();
}

void PrivacyUseService::stop()
{
    if (!m_started) return;
    m_started = false;
    // A look begun at generation 3 finds 4 here and is dropped, even if the service has started
    // again.
    ++m_generation;
    m_looking = m_lookAgain = false;
    m_cameraHeld = false;
    cancel(m_settle);
    cancel(m_nextLook);
    if (m_watching) m_context.cameraWatch->stop();
    m_watching = false;
    m_recorders.stop();
    m_state = PrivacyUseState();
    if (onActivity) onActivity(std::nullopt);
}

void PrivacyUseService::audioChanged(const AudioInputs& inputs)
{
    applyAudio(inputs);
    // One more look once a burst of changes is over: a name a stream sets late is then known.
    cancel(m_settle);
    // Each change restarts the wait: changes at 0, 0.1 and 0.2 s give one refresh at about 0.5 s.
    m_settle = m_context.scheduler.schedule(settle, m_alive.guard([this] {
        m_settle = nullptr;
        m_recorders.refresh();
    }));
}

void PrivacyUseService::applyAudio(const AudioInputs& inputs)
{
    if (!m_started) return;
    std::optional<std::vector<std::int32_t>> pids;
    if (inputs.recorders) {
        // An empty list means no recorders, while an absent one means they are not known.
        pids.emplace();
        for (const AudioRecorder& recorder : *inputs.recorders) pids->push_back(recorder.pid);
    }
    const bool mic = PrivacyUse::micActive(inputs.running, pids, m_context.ownPID);
    std::vector<std::string> apps;
    if (mic && inputs.recorders) {
        for (const AudioRecorder& recorder : *inputs.recorders) {
            if (recorder.pid == m_context.ownPID) continue;
            const std::string name = DisplayLine::clean(recorder.name, 64);
            // Two streams of one application give one name, in the order first met.
            if (!name.empty() && std::ranges::find(apps, name) == apps.end()) apps.push_back(name);
        }
    }
    if (m_state.update(mic, std::nullopt, std::move(apps))) report();
}

void PrivacyUseService::cameraChanged()
{
    if (!m_started) return;
    if (m_looking) {
        // Any number of requests during a look become one further look, since the running one may
        // have missed the change.
        m_lookAgain = true;
        return;
    }
    // This look takes the place of the periodic one still due.
    cancel(m_nextLook);
    m_looking = true;
    const int generation = m_generation;
    m_looks.start([held = m_context.cameraHeld, service = QPointer(this), generation] {
        const bool found = held && held();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [service, generation, found] {
            if (!service || service->m_generation != generation) return;
            service->m_looking = false;
            service->applyCamera(found);
            // A request that came meanwhile goes first; the periodic look is set only where the
            // devices are not watched.
            if (std::exchange(service->m_lookAgain, false)) service->cameraChanged();
            else if (!service->m_watching) service->scheduleCameraLook();
        });
    });
}

void PrivacyUseService::scheduleCameraLook()
{
    cancel(m_nextLook);
    m_nextLook = m_context.scheduler.schedule(cameraInterval, m_alive.guard([this] {
        m_nextLook = nullptr;
        cameraChanged();
    }));
}

void PrivacyUseService::applyCamera(bool held)
{
    m_cameraHeld = held;
    // The own camera is asked about now, when the answer arrives, not when the look began.
    const bool camera = PrivacyUse::cameraActive(held, ownCameraRunning && ownCameraRunning());
    if (m_state.update(std::nullopt, camera, std::nullopt)) report();
}

void PrivacyUseService::report()
{
    const auto item = m_state.activity();
    qCDebug(privacyLog, "privacy %s %s", item ? item->title.c_str() : "none",
            item ? item->detail.value_or("").c_str() : "");
    if (onActivity) onActivity(item);
}

}  // namespace skerrow
