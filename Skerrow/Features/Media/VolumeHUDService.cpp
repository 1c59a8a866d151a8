/*
 * Turns volume readings of the default output into delayed activities. Sink reports pass through
 * `read` into the gate, `schedule` keeps a single timer for the moment the gate names, and `fire`
 * asks the gate for an item, hands it to `onActivity` and schedules again. Gate and timer belong
 * together: both are reset on `stop` and when the default output is lost.
 */
#include "Skerrow/Features/Media/VolumeHUDService.h"

#include "Skerrow/Platform/PulseSinks.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(volumeLog, "com.vardel.brimlet.volume")

}  // namespace

VolumeHUDService::VolumeHUDService(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_scheduler(context.scheduler),
      m_now(std::move(context.now)),
      m_sinks(std::make_unique<PulseSinks>())
{
}

VolumeHUDService::~VolumeHUDService() { stop(); }

void VolumeHUDService::start()
{
    if (m_started) return;
    m_started = true;
    m_sinks->start([this](const SoundSinks& sinks) { read(sinks); });
}

void VolumeHUDService::stop()
{
    if (!m_started) return;
    m_started = false;
    m_sinks->stop();
    // The member is emptied before the cancel action runs, so the same action cannot be run twice.
    if (m_timer) std::exchange(m_timer, nullptr)();
    m_gate = {};
}

void VolumeHUDService::read(const SoundSinks& sinks)
{
    const SoundSink* sink = sinks.defaultOne();
    if (!sinks.connected || !sink) {
        // What comes after a gap is a new start, never a change against what was there before.
        m_gate = {};
        if (m_timer) std::exchange(m_timer, nullptr)();
        return;
    }
    if (!m_gate.baseline || m_gate.baseline->device != sink->index)
        qCDebug(volumeLog, "volume follows %u", sink->index);
    m_gate.observe(VolumeReading(sink->index, sink->volume, sink->muted), m_now());
    schedule();
}

void VolumeHUDService::schedule()
{
    if (m_timer) std::exchange(m_timer, nullptr)();
    const auto due = m_gate.nextDue();
    if (!due) return;
    // A due time already past still gets a short positive delay: due at 12.30 with the clock at
    // 12.34 gives -0.04, raised to 0.01.
    m_timer = m_scheduler.schedule(std::max(0.01, *due - m_now()), m_liveness.guard([this] { fire(); }));
}

void VolumeHUDService::fire()
{
    // This timer has already run; clearing it first keeps `schedule` from cancelling a spent
    // action.
    m_timer = nullptr;
    // Read at each firing, so a changed preference counts without a restart.
    const bool enabled = SystemHUD::isEnabled(m_preferences.object(SystemHUD::enabledKey));
    if (auto item = m_gate.due(m_now(), enabled, isIslandOpen()); item && onActivity) {
        qCDebug(volumeLog, "volume=%s %s", item->title.c_str(), item->symbol.value_or("").c_str());
        onActivity(std::move(item));
    }
    schedule();
}

}  // namespace skerrow
