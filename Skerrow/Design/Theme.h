#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Design/ThemeFonts.h"
#include "Skerrow/Design/ThemeMotion.h"
#include "Skerrow/Design/ThemePalette.h"
#include "Skerrow/Design/ThemeWindow.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace skerrow {

class DisplayOptions;
class Preferences;

/// The feedback numbers of cards and buttons, for QML. Every input is an argument, so bindings that call these
/// follow the properties they pass.
class ThemeFeedback : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    Q_INVOKABLE qreal buttonScale(bool pressed, bool reduceMotion) const;
    Q_INVOKABLE qreal buttonOpacity(bool pressed, bool enabled) const;
    Q_INVOKABLE qreal buttonBrightness(bool hovered, bool enabled) const;
    /// Milliseconds before a card whose left edge is at `minX` in the island starts to appear.
    Q_INVOKABLE int cardRevealDelay(qreal minX, bool reduceMotion) const;
    Q_INVOKABLE qreal cardScale(bool revealed, bool reduceMotion) const;
    Q_INVOKABLE qreal cardOffset(bool revealed, bool reduceMotion) const;
    /// Hiding plays the settle spring this much faster.
    Q_INVOKABLE qreal cardHideSpeed() const;
};

/// The island's visual vocabulary for QML: colours, fonts, animations and the accessibility display options.
/// The season look in force is worked out from the preferences and the date; `lookChanged` tells bindings when it
/// or Increase Contrast changes: a write of "season.choice" or "vice.theme", the desktop's option, or the
/// calendar passing a change date.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString season READ seasonName NOTIFY lookChanged)
    Q_PROPERTY(bool increasedContrast READ increasedContrast NOTIFY lookChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(skerrow::ThemePalette* palette READ palette CONSTANT)
    Q_PROPERTY(skerrow::ThemeWindow* window READ window CONSTANT)
    Q_PROPERTY(skerrow::ThemeFonts* font READ font CONSTANT)
    Q_PROPERTY(skerrow::ThemeWing* wing READ wing CONSTANT)
    Q_PROPERTY(skerrow::ThemeMotion* motion READ motion CONSTANT)
    Q_PROPERTY(skerrow::ThemeFeedback* feedback READ feedback CONSTANT)
public:
    using Clock = std::function<Date()>;
    static Date systemNow();

    /// The theme QML engines get as their `Theme` singleton is the last one made that still lives.
    Theme(Preferences& preferences, DisplayOptions& displayOptions, Calendar calendar = Calendar::current(),
          Clock clock = systemNow, QObject* parent = nullptr);

    static Theme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    /// The look in force for drawing: the current look while "vice.theme" is on, else none.
    std::optional<SeasonLook> season() const { return m_season; }
    /// "vice", "christmas", or "" for none.
    QString seasonName() const;
    bool increasedContrast() const;
    bool reduceMotion() const;
    bool reduceTransparency() const;
    /// The desktop prefers light windows: the preferences and onboarding windows follow, the island does not.
    bool lightWindows() const { return m_lightWindows; }

    ThemePalette* palette() const { return m_palette; }
    ThemeWindow* window() const { return m_window; }
    ThemeFonts* font() const { return m_fonts; }
    ThemeWing* wing() const { return m_wing; }
    ThemeMotion* motion() const { return m_motion; }
    ThemeFeedback* feedback() const { return m_feedback; }

    /// The preferences `refresh` reads; its owner runs it when one of them changes.
    static const std::vector<std::string> preferenceKeys;

    /// Works the look out again from the preferences, the options and the clock.
    void refresh();

signals:
    void lookChanged();
    void reduceMotionChanged();
    void reduceTransparencyChanged();

private:
    void scheduleNextChange();

    Preferences& m_preferences;
    DisplayOptions& m_displayOptions;
    Calendar m_calendar;
    Clock m_clock;
    std::optional<SeasonLook> m_season;
    bool m_increasedContrast = false;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    bool m_lightWindows = false;
    QTimer m_changeTimer;

    ThemePalette* m_palette;
    ThemeWindow* m_window;
    ThemeFonts* m_fonts;
    ThemeWing* m_wing;
    ThemeMotion* m_motion;
    ThemeFeedback* m_feedback;
};

}  // namespace skerrow
