#pragma once

#include "Skerrow/Platform/PulseRecorders.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/PrivacyIndicator/PrivacyUse.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

class CameraUseWatch;

/// Whether another program uses the microphone or a camera. The microphone follows the sound server's events;
/// the cameras are looked for in the processes' open files whenever a camera device opens or closes, or every
/// 2 s where those cannot be watched, only while the service runs. This program's own use of either never counts.
class PrivacyUseService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = PrivacyUse::activityID;
    /// Seconds between two looks for cameras in use.
    static constexpr double cameraInterval = 2;
    /// Seconds after a burst of changes of the microphones before the second look.
    static constexpr double settle = 0.3;

    struct Context {
        Scheduling& scheduler;
        /// Whether another process holds a camera open; blocking, so it runs on a worker thread.
        std::function<bool()> cameraHeld;
        std::int32_t ownPID;
        /// Tells of the devices opening and closing; none, or one that cannot watch: looks every 2 s.
        CameraUseWatch* cameraWatch = nullptr;
    };

    explicit PrivacyUseService(Context context, QObject* parent = nullptr);
    ~PrivacyUseService() override;

    std::function<void(std::optional<ActivityItem>)> onActivity;
    /// Whether the program's own camera mirror runs; never counted.
    std::function<bool()> ownCameraRunning = [] { return false; };

    bool isStarted() const { return m_started; }
    const PrivacyUseState& state() const { return m_state; }
    /// Looks at the cameras again.
    void cameraChanged();
    void start() override;
    void stop() override;

private:
    void audioChanged(const AudioInputs& inputs);
    void applyAudio(const AudioInputs& inputs);
    void scheduleCameraLook();
    void applyCamera(bool held);
    void report();

    Context m_context;
    PulseRecorders m_recorders;
    PrivacyUseState m_state;
    bool m_started = false;
    bool m_looking = false;
    bool m_lookAgain = false;
    /// Each stop makes the looks in flight stale.
    int m_generation = 0;
    bool m_cameraHeld = false;
    /// The devices tell of their use: no periodic looks.
    bool m_watching = false;
    CancelAction m_settle;
    CancelAction m_nextLook;
    /// The looks at the cameras; waited for before the service goes, so that none outlives what it calls.
    QThreadPool m_looks;
    Liveness m_alive;
};

}  // namespace skerrow
