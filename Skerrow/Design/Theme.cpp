/*
 * Works out the season look and display options in force, keeps them, and tells QML which of them
 * changed. Construction, a change of the display options, the timer and the owner after a
 * preference write lead to refresh, which reads every input afresh, stores the results and only
 * then emits signals for the groups that differ. The palette and fonts read the stored values back
 * through the Theme they were given. Each refresh ends by arming the timer for the next, so the
 * date is followed without outside help. The feedback methods keep no state and only pass their
 * arguments on.
 */
#include "Skerrow/Design/Theme.h"

#include "Skerrow/Platform/DisplayOptions.h"
#include "SkerrowKit/Design/ButtonFeedback.h"
#include "SkerrowKit/Design/CardReveal.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QDateTime>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(themeLog, "com.vardel.brimlet.design")

QPointer<Theme> provided;

/// Looked at again at least this often, so a suspend or a clock change is caught within the hour.
constexpr double longestWait = 3600;

}  // namespace

qreal ThemeFeedback::buttonScale(bool pressed, bool reduceMotion) const
{
    return ButtonFeedback::scale(pressed, reduceMotion);
}

qreal ThemeFeedback::buttonOpacity(bool pressed, bool enabled) const
{
    return ButtonFeedback::opacity(pressed, enabled);
}

qreal ThemeFeedback::buttonBrightness(bool hovered, bool enabled) const
{
    return ButtonFeedback::brightness(hovered, enabled);
}

int ThemeFeedback::cardRevealDelay(qreal minX, bool reduceMotion) const
{
    // The delay times 1000 is rounded, not cut: 0.0456 gives 46, where the cast alone would give
    // 45.
    return static_cast<int>(std::lround(CardReveal::delay(CardReveal::position(minX), reduceMotion) * 1000));
}

qreal ThemeFeedback::cardScale(bool revealed, bool reduceMotion) const
{
    return CardReveal::scale(revealed, reduceMotion);
}

qreal ThemeFeedback::cardOffset(bool revealed, bool reduceMotion) const
{
    return CardReveal::offset(revealed, reduceMotion);
}

qreal ThemeFeedback::cardHideSpeed() const { return CardReveal::hideSpeed; }

const std::vector<std::string> Theme::preferenceKeys{std::string(SeasonLooks::choiceKey),
                                                     std::string(ViceLook::themeKey)};

// Dividing by 1000.0 keeps the fraction of a second: 1500 ms becomes 1.5.
Date Theme::systemNow() { return Date{static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0}; }

Theme::Theme(Preferences& preferences, DisplayOptions& displayOptions, Calendar calendar, Clock clock, QObject* parent)
    : QObject(parent),
      m_preferences(preferences),
      m_displayOptions(displayOptions),
      m_calendar(std::move(calendar)),
      m_clock(std::move(clock)),
      m_palette(new ThemePalette(*this, this)),
      m_window(new ThemeWindow(*this, this)),
      m_fonts(new ThemeFonts(*this, this)),
      m_wing(new ThemeWing(this)),
      m_motion(new ThemeMotion(this)),
      m_feedback(new ThemeFeedback(this))
{
    m_changeTimer.setSingleShot(true);
    // A coarse timer may be off by 5 percent, which is three minutes on an hour's wait and could
    // fire before the change date.
    m_changeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_changeTimer, &QTimer::timeout, this, &Theme::refresh);
    connect(&m_displayOptions, &DisplayOptions::changed, this, &Theme::refresh);

    // The palette, window and fonts must exist by now, since refresh emits their signals. Running
    // it before `provided` is set means that create hands out a theme with its values in place.
    refresh();
    provided = this;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*)
{
    if (!provided) {
        qCCritical(themeLog) << "no Theme was made before the QML engine asked for one";
        return nullptr;
    }
    // Without this the engine would take ownership of the singleton and delete an object that C++
    // code owns.
    QJSEngine::setObjectOwnership(provided, QJSEngine::CppOwnership);
    return provided;
}

QString Theme::seasonName() const
{
    if (!m_season) return {};
    const auto raw = SeasonLooks::rawValue(*m_season);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

bool Theme::increasedContrast() const { return m_increasedContrast; }
bool Theme::reduceMotion() const { return m_reduceMotion; }
bool Theme::reduceTransparency() const { return m_reduceTransparency; }

void Theme::refresh()
{
    // One reading of the clock serves both calls below, so they cannot fall on different sides of
    // midnight.
    const Date now = m_clock();
    std::optional<SeasonLook> season;
    if (ViceLook::isOn(ViceLook::themeKey, m_preferences, now, m_calendar)) {
        season = SeasonLooks::current(m_preferences, now, m_calendar);
    }
    const bool increasedContrast = m_displayOptions.increaseContrast();
    const bool reduceMotion = m_displayOptions.reduceMotion();
    const bool reduceTransparency = m_displayOptions.reduceTransparency();
    const bool lightWindows = m_displayOptions.preferLight();

    // Turning on Increase Contrast sets both lookDiffers and windowsDiffer; a switch to light
    // windows alone sets only windowsDiffer, so the palette and fonts stay quiet.
    const bool lookDiffers = season != m_season || increasedContrast != m_increasedContrast;
    const bool windowsDiffer = lookDiffers || lightWindows != m_lightWindows;
    const bool motionDiffers = reduceMotion != m_reduceMotion;
    const bool transparencyDiffers = reduceTransparency != m_reduceTransparency;
    // Stored before any signal goes out, because handlers read the new values back through the
    // getters.
    m_season = season;
    m_increasedContrast = increasedContrast;
    m_reduceMotion = reduceMotion;
    m_reduceTransparency = reduceTransparency;
    m_lightWindows = lightWindows;

    if (windowsDiffer) emit m_window->changed();
    if (lookDiffers) {
        emit m_palette->changed();
        emit m_fonts->changed();
        emit lookChanged();
    }
    if (motionDiffers) emit reduceMotionChanged();
    if (transparencyDiffers) emit reduceTransparencyChanged();
    // Runs even when nothing differed: the timer is single-shot, and without a new start the theme
    // would stop following the date.
    scheduleNextChange();
}

// The wait is limited to 0 to 3600 seconds. A change 10 seconds away gives 10050 ms, one five
// hours away gives 3600050 ms, and one already past gives 50 ms.
void Theme::scheduleNextChange()
{
    const Date now = m_clock();
    double wait = longestWait;
    if (const auto change = SeasonLooks::nextChange(now, m_calendar))
        wait = std::clamp(change->date - now, 0.0, longestWait);
    // A little past the change, so the look is read on the new day.
    m_changeTimer.start(static_cast<int>(std::ceil(wait * 1000)) + 50);
}

}  // namespace skerrow
