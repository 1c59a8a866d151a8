/*
 * Runs a watch as a state machine on the main thread: begin() leads through the picker to a target
 * window, and start() opens a loop of tick(), a capture on the worker thread, sampled() and
 * scheduleTick(). Each watch carries a generation stamp, and stop() advances it, so late timers
 * and samples of an ended watch fall away. WatchState judges presence and fingerprints, and
 * handle() turns its events into activities. publish() follows each change of state so that bound
 * views read the properties again.
 */
#include "Skerrow/Features/RegionWatch/RegionWatchService.h"

#include "Skerrow/Features/RegionWatch/RegionFingerprint.h"
#include "Skerrow/Features/RegionWatch/RegionPickerOverlay.h"
#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"
#include "SkerrowKit/Features/RegionWatch/WatchPicker.h"
#include "SkerrowKit/Features/RegionWatch/WatchStatusLine.h"
#include "SkerrowKit/Support/Localization.h"

#include <QLoggingCategory>
#include <QPointer>

#include <unistd.h>

namespace skerrow {
namespace {

// Phases and events only: never what a capture shows.
Q_LOGGING_CATEGORY(watchLog, "com.vardel.brimlet.regionwatch")

/// Unreadable captures since the last readable one after which the watch gives up.
constexpr int maxUnreadable = 5;

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

RegionWatchService::RegionWatchService(Context context, QObject* parent)
    : QObject(parent),
      m_windows(context.windows),
      m_scheduler(context.scheduler),
      m_now(std::move(context.now)),
      m_engine(context.engine)
{
    // A single thread keeps captures in sequence.
    m_capturing.setMaxThreadCount(1);
    m_capturing.setObjectName(QStringLiteral("region-watch"));
}

RegionWatchService::~RegionWatchService()
{
    m_generation.advance();
    if (m_loop) m_loop();
    cancelClearing();
    // A running capture holds a reference to the window source, so it must end before this object
    // and its context go.
    m_capturing.waitForDone();
}

QString RegionWatchService::phaseName() const
{
    switch (m_phase) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::needsPermission: return QStringLiteral("needsPermission");
    case Phase::picking: return QStringLiteral("picking");
    case Phase::watching: return QStringLiteral("watching");
    case Phase::gone: return QStringLiteral("gone");
    }
    return QStringLiteral("idle");
}

QString RegionWatchService::appName() const { return m_target ? qtext(m_target->appName) : QString(); }

QVariantMap RegionWatchService::status() const
{
    const auto line = WatchStatusLine::of(m_state, m_phase == Phase::gone, m_now());
    // Indexed by the tone's integer value, so the order must match that enum: value 1 gives
    // "success".
    static const char* const tones[] = {"quiet", "success", "warning"};
    return {{QStringLiteral("text"), qtext(line.text)},
            {QStringLiteral("tone"), QString::fromLatin1(tones[int(line.tone)])},
            {QStringLiteral("ticking"), line.ticking}};
}

void RegionWatchService::publish()
{
    // The phase is logged on the first publish and then only when it differs from the last one
    // logged.
    if (m_revision == 0 || m_phase != m_loggedPhase) qCDebug(watchLog).noquote() << "phase=" + phaseName();
    m_loggedPhase = m_phase;
    ++m_revision;
    emit changed();
}

void RegionWatchService::begin()
{
    // A watch in phase `gone` also counts as running: it needs stop() before a new one can begin.
    if (m_phase != Phase::idle) return;
    m_message.clear();
    cancelClearing();
    if (m_windows.hasAccess()) {
        pick();
        return;
    }
    // There is no prompt to show here: without an X11 session the windows of other programs cannot be read.
    m_phase = Phase::needsPermission;
    publish();
}

void RegionWatchService::retry()
{
    if (m_phase != Phase::needsPermission) return;
    if (m_windows.hasAccess()) {
        m_stillDenied = false;
        pick();
        return;
    }
    // Set only by a repeated check that fails, so the first denial and a failed retry can be told
    // apart.
    m_stillDenied = true;
    publish();
}

void RegionWatchService::pick()
{
    m_phase = Phase::picking;
    QPointer<RegionWatchService> self(this);
    m_overlay = std::make_unique<RegionPickerOverlay>(m_engine, [self](std::optional<Rect> rect) {
        if (self) self->picked(rect);
    });
    // Published before show(), so views already see `picking` when the windows appear.
    publish();
    m_overlay->show();
}

void RegionWatchService::picked(std::optional<Rect> rect)
{
    // The overlay has closed itself, and may be handling the event that closed it: it goes on a later turn.
    if (m_overlay) m_overlay.release()->deleteLater();
    if (!rect) {
        m_phase = Phase::idle;
        publish();
        return;
    }
    // The own process id goes along with the window list, since the picker's windows belong to
    // this process.
    if (const auto found = WatchPicker::target(*rect, m_windows.windowList(), std::int32_t(::getpid()))) {
        start(*found);
        return;
    }
    m_phase = Phase::idle;
    note(qtext(L("Não achei uma janela sob o trecho. Tente de novo sobre uma janela de app.")));
}

void RegionWatchService::start(const WatchTarget& target)
{
    qCDebug(watchLog).nospace() << "target=" << target.appName.c_str() << " region=" << target.region.x << ","
                                << target.region.y << "," << target.region.width << "x" << target.region.height;
    m_target = target;
    m_state = WatchState();
    m_thumbnail = QImage();
    m_phase = Phase::watching;
    m_windows.follow(target.windowID);
    // The new stamp outdates what an earlier watch left behind; the phase is set before this
    // because tick() returns unless it is `watching`.
    const int stamp = m_generation.advance();
    publish();
    // The first sample is taken at once, without waiting an interval.
    tick(stamp);
}

void RegionWatchService::scheduleTick(int stamp)
{
    if (!m_generation.isCurrent(stamp) || m_phase != Phase::watching) return;
    // Called after a sample has been dealt with, so the interval runs from its end and a slow
    // capture delays the next tick instead of piling up.
    m_loop = m_scheduler.schedule(RegionWatch::interval, m_alive.guard([this, stamp] { tick(stamp); }));
}

void RegionWatchService::tick(int stamp)
{
    m_loop = nullptr;
    if (!m_target || m_phase != Phase::watching || !m_generation.isCurrent(stamp)) return;
    // Presence comes before the capture: an event here ends the tick with no new one scheduled.
    if (const auto event = m_state.ingestPresence(m_windows.presence(m_target->windowID))) {
        handle(event);
        return;
    }
    // A paused watch takes no capture but keeps ticking, so it notices when the window can be read
    // again.
    if (m_state.isPaused()) {
        publish();
        scheduleTick(stamp);
        return;
    }
    ++m_captures;
    // Copied for the worker, because stop() may reset m_target while the capture runs.
    const WatchTarget target = *m_target;
    const Size pixels = RegionWatch::captureSize(target.region.size());
    QPointer<RegionWatchService> self(this);
    WindowCapture& windows = m_windows;
    m_capturing.start([self, stamp, target, pixels, &windows] {
        Sample sample;
        if (auto image = windows.capture(target.windowID, target.region, pixels)) {
            sample.captured = true;
            sample.print = RegionFingerprint::make(*image);
            sample.image = std::move(*image);
        }
        // Queued back to the main thread, where the phase, state and thumbnail are changed.
        QMetaObject::invokeMethod(
            self,
            [self, stamp, sample] {
                if (self) self->sampled(stamp, sample);
            },
            Qt::QueuedConnection);
    });
}

void RegionWatchService::sampled(int stamp, const Sample& sample)
{
    // The watch may have been stopped or replaced during the capture; its sample must not touch
    // the present one.
    if (!m_generation.isCurrent(stamp) || m_phase != Phase::watching) return;
    // No image at all goes to WatchState as a failure; an image that yields no fingerprint is
    // counted here instead, and the fifth such count ends the watch.
    if (!sample.captured) {
        handle(m_state.ingestFailure(true));
    } else if (sample.print) {
        m_unreadable = 0;
        m_thumbnail = sample.image;
        handle(m_state.ingest(*sample.print, m_now()));
    } else if (++m_unreadable >= maxUnreadable) {
        // stop() comes before note() because it clears the message and its timer.
        stop();
        note(qtext(L("Não deu para ler o trecho. Escolha de novo.")));
        return;
    }
    // If handle() has just moved to `gone`, the call after this schedules nothing.
    publish();
    scheduleTick(stamp);
}

void RegionWatchService::handle(std::optional<WatchEvent> event)
{
    if (!event || !m_target) return;
    qCDebug(watchLog) << (*event == WatchEvent::windowGone ? "event=windowGone" : "event=changed");
    if (*event == WatchEvent::windowGone) {
        // Ends the loop but keeps the target, so appName() still names the program whose window is
        // gone.
        if (m_loop) m_loop();
        m_loop = nullptr;
        m_phase = Phase::gone;
        publish();
        if (onActivity) onActivity(RegionWatch::goneActivity(m_target->appName, m_now()));
        return;
    }
    if (onActivity) onActivity(RegionWatch::activity(m_target->appName, m_now()));
}

void RegionWatchService::note(const QString& text)
{
    m_message = text;
    // Without this, the timer of an earlier notice would clear the new one too soon.
    cancelClearing();
    m_clearMessage = m_scheduler.schedule(RegionWatch::noticeDuration, m_alive.guard([this] {
        m_clearMessage = nullptr;
        m_message.clear();
        publish();
    }));
    publish();
}

void RegionWatchService::cancelClearing()
{
    if (m_clearMessage) m_clearMessage();
    m_clearMessage = nullptr;
}

void RegionWatchService::stop()
{
    if (m_target) m_windows.unfollow(m_target->windowID);
    // Turns away a sample still being captured; that work itself is not interrupted.
    m_generation.advance();
    cancelClearing();
    m_stillDenied = false;
    if (m_loop) m_loop();
    m_loop = nullptr;
    // The overlay's own close() reports no result, so picked() is not called from here.
    if (m_overlay) {
        m_overlay->close();
        m_overlay.release()->deleteLater();
    }
    m_target.reset();
    m_thumbnail = QImage();
    m_message.clear();
    m_state = WatchState();
    m_phase = Phase::idle;
    publish();
    if (onActivity) onActivity(std::nullopt);
}

}  // namespace skerrow
