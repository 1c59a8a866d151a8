#pragma once

#include "Skerrow/Features/Timer/TimerService.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace skerrow {

/// What the timer's views show of the timer service, and their actions on it: the Timer tab with its set-up
/// screen, the running-timer card and the stopwatch card, and the Home timer card. Views only lay these out.
class TimerPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    // "timer" or "stopwatch".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    // "running", "paused", "finished" or "idle".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(int draftMinutes READ draftMinutes WRITE setDraftMinutes NOTIFY changed)
    Q_PROPERTY(int streakDays READ streakDays NOTIFY changed)
    // The running-timer card.
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(int lit READ lit NOTIFY changed)
    Q_PROPERTY(QString totalCaption READ totalCaption NOTIFY changed)
    Q_PROPERTY(QString endsAt READ endsAt NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(bool hasCycle READ hasCycle NOTIFY changed)
    Q_PROPERTY(QString cycleTitle READ cycleTitle NOTIFY changed)
    Q_PROPERTY(QString phaseLabel READ phaseLabel NOTIFY changed)
    Q_PROPERTY(QString stageLabel READ stageLabel NOTIFY changed)
    Q_PROPERTY(bool inFocus READ inFocus NOTIFY changed)
    Q_PROPERTY(int setPosition READ setPosition NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(QString streakLabel READ streakLabel NOTIFY changed)
    // The stopwatch card: "idle", "running" or "paused".
    Q_PROPERTY(QString stopwatchState READ stopwatchState NOTIFY changed)
    Q_PROPERTY(QString stopwatchText READ stopwatchText NOTIFY changed)
    Q_PROPERTY(int stopwatchLit READ stopwatchLit NOTIFY changed)
    Q_PROPERTY(QString lapLine READ lapLine NOTIFY changed)
    // Newest first: {title, split, mark ("fastest", "slowest" or ""), markText}.
    Q_PROPERTY(QVariantList laps READ laps NOTIFY changed)
    // The preset chips: {minutes, label}.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    TimerPageModel(TimerService& service, std::function<void()> openTab, QObject* parent = nullptr);

    /// Whether the views can be seen (the island is open). While they cannot, the clock's ticks wait for the next
    /// opening: the hidden tab and card would otherwise lay out their texts anew every second.
    void setShown(bool shown);

    QString mode() const;
    void setMode(const QString& mode);
    QString state() const;
    int draftMinutes() const { return m_service.draftMinutes(); }
    void setDraftMinutes(int minutes);
    int streakDays() const { return m_service.streakDays(); }
    QString timeText() const;
    int lit() const;
    QString totalCaption() const;
    QString endsAt() const;
    QString headline() const;
    bool hasCycle() const { return m_service.timer().cycle.has_value(); }
    QString cycleTitle() const;
    QString phaseLabel() const;
    QString stageLabel() const;
    bool inFocus() const;
    int setPosition() const;
    QString streakText() const;
    QString streakLabel() const;
    QString stopwatchState() const;
    QString stopwatchText() const;
    int stopwatchLit() const;
    QString lapLine() const;
    QVariantList laps() const;
    QVariantList presets() const;

    /// The set-up dial: the pomodoro's 25 minutes while chosen, else the draft's (passed, so bindings follow it).
    Q_INVOKABLE QString setupTime(bool pomodoro, int draft) const;
    Q_INVOKABLE QString setupCaption(bool pomodoro, int draft) const;
    Q_INVOKABLE int setupLit(bool pomodoro, int draft) const;
    /// A press or drag on the dial at an offset from its centre; `previous` is -1 at the drag's start. Sets the
    /// draft (1 to 120) and gives the dial's minute for the next step.
    Q_INVOKABLE int dialTo(double dx, double dy, int previous);
    Q_INVOKABLE void adjustDraft(int by);
    /// The ruler's value for a drag from `start` by `translation` points.
    Q_INVOKABLE int rulerMinutes(int start, double translation, double step) const;
    /// The ruler's marks between the edges around `minutes` under the needle: {value, x, major}.
    Q_INVOKABLE QVariantList rulerMarks(double width, double step, int minutes) const;
    Q_INVOKABLE QString durationLabel(int minutes) const;
    /// A tick ring of `side` points: each tick's {x, y, rotation in degrees}, and its length and thickness.
    Q_INVOKABLE QVariantList ringTicks(double side) const;
    Q_INVOKABLE double tickLength(double side) const;
    Q_INVOKABLE double tickThickness(double side) const;
    /// The Home card's ring side for a tile.
    Q_INVOKABLE double homeRingSide(double width, double height, bool active) const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void startPomodoro(const QString& title);
    Q_INVOKABLE void pause() { m_service.pause(); }
    Q_INVOKABLE void resume() { m_service.resume(); }
    Q_INVOKABLE void cancel() { m_service.cancel(); }
    Q_INVOKABLE void acknowledge() { m_service.acknowledge(); }
    Q_INVOKABLE void startStopwatch() { m_service.startStopwatch(); }
    Q_INVOKABLE void pauseStopwatch() { m_service.pauseStopwatch(); }
    Q_INVOKABLE void lap() { m_service.lapStopwatch(); }
    Q_INVOKABLE void resetStopwatch() { m_service.resetStopwatch(); }
    /// Opens the Timer tab, unless Home is being edited.
    Q_INVOKABLE void open() { m_openTab(); }

signals:
    void changed();

private:
    void tick();

    TimerService& m_service;
    std::function<void()> m_openTab;
    bool m_shown = true;
    bool m_stale = false;
};

}  // namespace skerrow
