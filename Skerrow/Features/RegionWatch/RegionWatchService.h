#pragma once

#include "Skerrow/Platform/WindowCapture.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/RegionWatch/ImageFingerprint.h"
#include "SkerrowKit/Features/RegionWatch/WatchGeneration.h"
#include "SkerrowKit/Features/RegionWatch/WatchState.h"
#include "SkerrowKit/Features/RegionWatch/WatchWindow.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace skerrow {

class RegionPickerOverlay;

/// The watch on a region of another program's window: the picker over every screen, the window under the
/// dragged rectangle, and a sample of the region every 2 seconds, captured and reduced off the main thread, whose
/// changes and whose window's end become the island's "regionwatch" activity. Nothing captured is stored.
class RegionWatchService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the service graph")
    /// "idle", "needsPermission", "picking", "watching" or "gone".
    Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
    Q_PROPERTY(bool stillDenied READ stillDenied NOTIFY changed)
    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    /// The last readable capture, at its pixel size; nothing before the first.
    Q_PROPERTY(QVariant thumbnail READ thumbnail NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    /// Grows with every change, so a view that reads the status line knows to read it again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    /// A passing notice, cleared 6 seconds after it was set; empty when there is none.
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    enum class Phase { idle, needsPermission, picking, watching, gone };

    struct Context {
        WindowCapture& windows;
        Scheduling& scheduler;
        std::function<Date()> now;
        /// The engine the picker's views load in; one of its own when absent.
        QQmlEngine* engine = nullptr;
    };

    explicit RegionWatchService(Context context, QObject* parent = nullptr);
    ~RegionWatchService() override;

    /// An item shows in the island; nothing removes the feature's item.
    std::function<void(std::optional<ActivityItem>)> onActivity;

    /// Starts a watch from `idle`: the picker when windows can be read, else the permission form.
    Q_INVOKABLE void begin();
    /// From `needsPermission`, checks again.
    Q_INVOKABLE void retry();
    /// Ends whatever runs and returns to `idle`.
    Q_INVOKABLE void stop();
    /// The status line at the current time: "text", "tone" ("quiet", "success", "warning") and "ticking".
    Q_INVOKABLE QVariantMap status() const;

    Phase phase() const { return m_phase; }
    QString phaseName() const;
    bool stillDenied() const { return m_stillDenied; }
    const std::optional<WatchTarget>& target() const { return m_target; }
    QString appName() const;
    QImage thumbnailImage() const { return m_thumbnail; }
    QVariant thumbnail() const { return m_thumbnail.isNull() ? QVariant() : QVariant(m_thumbnail); }
    bool paused() const { return m_state.isPaused(); }
    const WatchState& state() const { return m_state; }
    int revision() const { return m_revision; }
    QString message() const { return m_message; }
    /// The picker while it is shown.
    RegionPickerOverlay* overlay() const { return m_overlay.get(); }
    /// Captures taken so far, readable or not.
    int captures() const { return m_captures; }

signals:
    void changed();

private:
    struct Sample {
        bool captured = false;
        QImage image;
        std::optional<ImageFingerprint> print;
    };

    void pick();
    void picked(std::optional<Rect> rect);
    void start(const WatchTarget& target);
    void tick(int stamp);
    void sampled(int stamp, const Sample& sample);
    void scheduleTick(int stamp);
    void handle(std::optional<WatchEvent> event);
    void note(const QString& text);
    void cancelClearing();
    void publish();

    WindowCapture& m_windows;
    Scheduling& m_scheduler;
    std::function<Date()> m_now;
    QQmlEngine* m_engine;
    Liveness m_alive;

    Phase m_phase = Phase::idle;
    Phase m_loggedPhase = Phase::idle;
    WatchState m_state;
    std::optional<WatchTarget> m_target;
    QImage m_thumbnail;
    QString m_message;
    bool m_stillDenied = false;
    int m_revision = 0;
    int m_captures = 0;

    std::unique_ptr<RegionPickerOverlay> m_overlay;
    CancelAction m_loop;
    CancelAction m_clearMessage;
    WatchGeneration m_generation;
    /// Unreadable captures since the last readable one; a new watch keeps the count.
    int m_unreadable = 0;
    /// One capture at a time, off the main thread.
    QThreadPool m_capturing;
};

}  // namespace skerrow
