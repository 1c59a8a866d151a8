#pragma once

#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Timer/TimerPageModel.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/AwakeCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/DownloadsCardModel.h"
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "Skerrow/Home/Cards/SystemCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeCardSlot.h"
#include "Skerrow/Home/HomeGalleryModel.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"
#include "SkerrowKit/Features/Home/HomeResizing.h"
#include "SkerrowKit/Features/Home/HomeWiggle.h"
#include "SkerrowKit/Features/Home/NowCard.h"
#include "SkerrowKit/Island/NowStack.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

class MusicCardModel;
class NoteCardModel;
class RemindersCardModel;
class ReminderQuickFieldModel;
class WeatherCardModel;
class DaySummaryCardModel;
class NotesBoardModel;
class Preferences;

/// The Home tab's state: which cards sit where, measured to the space the view gives, and what leads the tab.
/// The layout is derived from the preferences on every change and never kept; the view only draws it.
class HomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the Home model.")

    // Set by the view from the island model.
    Q_PROPERTY(QString islandSize READ islandSize WRITE setIslandSize NOTIFY inputsChanged)
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY inputsChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY inputsChanged)
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY inputsChanged)
    Q_PROPERTY(double gridWidth READ gridWidth WRITE setGridWidth NOTIFY inputsChanged)
    Q_PROPERTY(double gridHeight READ gridHeight WRITE setGridHeight NOTIFY inputsChanged)
    /// The gallery stands beside the grid, which is then narrower than any island size leaves it otherwise.
    Q_PROPERTY(bool galleryShown READ galleryShown WRITE setGalleryShown NOTIFY inputsChanged)
    /// A banner above the page takes part of its height (a verification code): the grid is then measured in what
    /// is left for as long as each row gets the smallest cell, rather than give way.
    Q_PROPERTY(bool pageShared READ pageShared WRITE setPageShared NOTIFY inputsChanged)

    // What the view draws.
    /// One slot per widget, in case order; the unplaced ones are not drawn.
    Q_PROPERTY(QQmlListProperty<skerrow::HomeCardSlot> cardSlots READ cardSlotList CONSTANT)
    Q_PROPERTY(bool measured READ measured NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(double cellWidth READ cellWidth NOTIFY changed)
    Q_PROPERTY(double cellHeight READ cellHeight NOTIFY changed)
    /// The card whose handle is held, and the frames of the resize's two outlines in the grid's points: where the
    /// card would go if let go now, and where the pointer has dragged its corner to.
    Q_PROPERTY(QString resizing READ resizingName NOTIFY changed)
    Q_PROPERTY(QRectF resizeTarget READ resizeTarget NOTIFY changed)
    Q_PROPERTY(QRectF resizePointer READ resizePointer NOTIFY changed)
    Q_PROPERTY(QString leading READ leading NOTIFY leadingChanged)
    Q_PROPERTY(QString strip READ strip NOTIFY stripChanged)
    Q_PROPERTY(QString showing READ showingName NOTIFY changed)
    Q_PROPERTY(int requestCount READ requestCount NOTIFY changed)
    Q_PROPERTY(QString requestTitle READ requestTitle NOTIFY changed)
    Q_PROPERTY(QString requestID READ requestID NOTIFY changed)
    Q_PROPERTY(QString meetingTitle READ meetingTitle NOTIFY changed)
    Q_PROPERTY(QString meetingBadge READ meetingBadge NOTIFY changed)
    /// "09:30 – 10:00 · Zoom": the imminent meeting's times and its call's service.
    Q_PROPERTY(QString meetingRange READ meetingRange NOTIFY changed)
    Q_PROPERTY(QString todayTitle READ todayTitle CONSTANT)
    Q_PROPERTY(QString liveTitle READ liveTitle NOTIFY changed)
    Q_PROPERTY(QString stripTitle READ stripTitle NOTIFY changed)
    Q_PROPERTY(QString stripDetail READ stripDetail NOTIFY changed)
    Q_PROPERTY(QString allowTitle READ allowTitle CONSTANT)
    Q_PROPERTY(QString editTitle READ editTitle CONSTANT)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)
    Q_PROPERTY(QString resizeTitle READ resizeTitle CONSTANT)
    Q_PROPERTY(QString resizeHelp READ resizeHelp CONSTANT)
    Q_PROPERTY(QString postponeTitle READ postponeTitle CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyMessage READ emptyMessage CONSTANT)
    /// The widget gallery that stands beside the grid while Home is edited.
    Q_PROPERTY(skerrow::HomeGalleryModel* gallery READ gallery CONSTANT)
    /// The music card's tint, from the track's artwork; transparent for none.
    Q_PROPERTY(QColor musicTint READ musicTint NOTIFY changed)
    /// The calendar-access strip's day: "TER. 15".
    Q_PROPERTY(QString stripDay READ stripDay NOTIFY changed)
    /// Today's timed events still to end, each with `title` and `time`; the meeting pane lists them beside it
    /// when there are two or more.
    Q_PROPERTY(QVariantList todayEvents READ todayEventList NOTIFY changed)
    Q_PROPERTY(bool showsTodayList READ showsTodayList NOTIFY changed)
    /// The colour of the imminent meeting's calendar; transparent when the calendar has none, for the theme's blue.
    Q_PROPERTY(QColor meetingColor READ meetingColor NOTIFY changed)
    // Joining: only a meeting with a video-meeting link can be joined.
    Q_PROPERTY(bool meetingJoinable READ meetingJoinable NOTIFY changed)
    Q_PROPERTY(bool liveJoinable READ liveJoinable NOTIFY changed)
    Q_PROPERTY(QString joinTitle READ joinTitle CONSTANT)
    /// The meeting strip's help bubble and accessibility hint.
    Q_PROPERTY(QString stripHelp READ stripHelp NOTIFY changed)
    Q_PROPERTY(QString stripHint READ stripHint NOTIFY changed)
    // The models of the cards Home places, handed on by the composition root; null until then.
    Q_PROPERTY(skerrow::ApprovalCardModel* approvalCard READ approvalCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::AgentsCardModel* agentsCard READ agentsCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::UsageCardModel* usageCard READ usageCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::MusicCardModel* musicCard READ musicCard NOTIFY cardsChanged)
    Q_MOC_INCLUDE("Skerrow/Home/Cards/MusicCardModel.h")
    Q_PROPERTY(skerrow::TimerPageModel* timerCard READ timerCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::CalendarCardModel* calendarCard READ calendarCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::SystemCardModel* systemCard READ systemCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::StackCardModel* stackCard READ stackCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::NotesBoardModel* notesBoard READ notesBoard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::NoteCardModel* noteCard READ noteCard NOTIFY cardsChanged)
    Q_MOC_INCLUDE("Skerrow/Home/Cards/NoteCardModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/Notes/NotesBoardModel.h")
    Q_PROPERTY(skerrow::AwakeCardModel* awakeCard READ awakeCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::DownloadsCardModel* downloadsCard READ downloadsCard NOTIFY cardsChanged)
    Q_PROPERTY(skerrow::RemindersCardModel* remindersCard READ remindersCard NOTIFY cardsChanged)
    Q_MOC_INCLUDE("Skerrow/Home/Cards/RemindersCardModel.h")
    Q_PROPERTY(skerrow::ReminderQuickFieldModel* reminderField READ reminderField NOTIFY cardsChanged)
    Q_MOC_INCLUDE("Skerrow/Home/Cards/ReminderQuickFieldModel.h")
    Q_PROPERTY(skerrow::WeatherCardModel* weatherCard READ weatherCard NOTIFY cardsChanged)
    Q_MOC_INCLUDE("Skerrow/Home/Cards/WeatherCardModel.h")
    Q_PROPERTY(skerrow::DaySummaryCardModel* daySummaryCard READ daySummaryCard NOTIFY cardsChanged)
    Q_MOC_INCLUDE("Skerrow/Home/Cards/DaySummaryCardModel.h")
    Q_PROPERTY(skerrow::CameraService* camera READ camera NOTIFY cardsChanged)
    /// The mirror's cell shows the live mirror instead of its card.
    Q_PROPERTY(bool mirrorLive READ mirrorLive NOTIFY changed)

public:
    /// Widths and spacing of the grid, in points.
    static constexpr double gap = 8;

    using Clock = std::function<Date()>;

    /// The preferences the layout is read from; its owner runs `preferencesChanged` when one of them changes.
    static const std::vector<std::string> preferenceKeys;

    HomeModel(Preferences& preferences, Scheduling& scheduling, Clock clock, QObject* parent = nullptr);
    ~HomeModel() override;

    /// Reads the layout again. Home's own edits and the gallery's read it at once, without waiting for the route.
    void preferencesChanged();

    QString islandSize() const;
    void setIslandSize(const QString& size);
    bool editing() const { return m_layout.editing; }
    void setEditing(bool editing);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool onScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);
    double gridWidth() const { return m_gridWidth; }
    void setGridWidth(double width);
    double gridHeight() const { return m_gridHeight; }
    void setGridHeight(double height);
    bool galleryShown() const { return m_galleryShown; }
    void setGalleryShown(bool shown);
    bool pageShared() const { return m_pageShared; }
    void setPageShared(bool shared);

    // Fed by the composition root from the services.
    /// Only the first request and the count are kept: the queue may hold thousands of large requests.
    void setPendingPermissions(const std::vector<PendingPermission>& pending);
    /// Whether a track is known (playing or paused) and whether the player reports a problem.
    void setMedia(bool trackKnown, bool problem);
    void setCalendar(bool granted, std::vector<CalendarEvent> ahead);
    /// Each calendar's colour, 0xRRGGBB, by calendar id.
    void setCalendarColors(std::map<std::string, std::uint32_t> colors);
    /// The widgets whose module is switched off.
    void setRefused(std::set<HomeWidget> refused);
    /// The current track's cover; its tint is worked out once per image.
    void setArtwork(const QImage& artwork);
    /// Whether the camera mirror is switched on, and whether it shows on Home.
    void setMirror(bool open, bool onHome);

    QQmlListProperty<HomeCardSlot> cardSlotList();
    /// The placed cards, in grid order.
    const std::vector<HomeGridItem>& cards() const { return m_items; }
    HomeCardSlot* slot(HomeWidget widget) const;
    bool measured() const { return m_measured; }
    bool empty() const { return m_measured && m_items.empty(); }
    double cellWidth() const { return m_cell.width; }
    double cellHeight() const { return m_cell.height; }
    QString resizingName() const;
    QRectF resizeTarget() const;
    QRectF resizePointer() const;
    QString leading() const;
    QString strip() const;
    QString showingName() const;
    std::optional<NowCard> showing() const { return m_showing; }
    int requestCount() const { return int(m_requestCount); }
    QString requestTitle() const;
    QString requestID() const;
    QString meetingTitle() const;
    QString meetingBadge() const;
    QString meetingRange() const;
    QString todayTitle() const;
    /// "Eventos ocultos: %d", what the Today list's "+N" line reads to accessibility.
    Q_INVOKABLE QString hiddenEvents(int count) const;
    QString liveTitle() const;
    QString stripTitle() const;
    QString stripDetail() const;
    QString allowTitle() const;
    QString editTitle() const;
    QString removeTitle() const;
    QString resizeTitle() const;
    QString resizeHelp() const;
    QString postponeTitle() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QColor musicTint() const;
    QString stripDay() const;
    QVariantList todayEventList() const;
    bool showsTodayList() const { return NowStack::listsToday(m_today); }
    QColor meetingColor() const;
    bool meetingJoinable() const;
    bool liveJoinable() const;
    QString joinTitle() const;
    QString stripHelp() const;
    QString stripHint() const;
    /// Formats a time of day of the live meeting's end; the composition root gives the user's calendar.
    void setTimeFormat(std::function<std::string(Date)> format) { m_timeFormat = std::move(format); }
    /// Formats the abbreviated weekday and the day of the month of a date, in the user's locale.
    void setDayFormat(std::function<std::string(Date)> format) { m_dayFormat = std::move(format); }
    /// The calendar whose days "today" counts; the user's own unless a test sets one.
    void setLocalCalendar(Calendar calendar);
    Date now() const { return m_now; }
    const HomeLayout& layout() const { return m_layout; }
    HomeGalleryModel* gallery() const { return m_gallery; }

    /// Hides the imminent meeting for five minutes.
    Q_INVOKABLE void postponeMeeting();
    /// Joins the imminent meeting (its pane's "Entrar") or the one in progress (the strip): out of the urgent pane
    /// until it ends, and its call opened. Nothing for a meeting without a link.
    Q_INVOKABLE void joinMeeting();
    Q_INVOKABLE void joinLive();
    // Edit operations: each writes the grid (and the enabled list where it changes) back to the preferences.
    Q_INVOKABLE void moveCard(const QString& widget, int col, int row);
    Q_INVOKABLE void removeCard(const QString& widget);
    Q_INVOKABLE void toggleWidget(const QString& widget);
    // The gestures' ends, with the pointer's translation since the gesture began, in points.
    /// Moves the card to the cell nearest to where its corner was let go.
    Q_INVOKABLE void dropCard(const QString& widget, double dx, double dy);
    /// The handle held, from its press on: the card is drawn at the span nearest to the dragged size, the others
    /// reflowed round it.
    Q_INVOKABLE void resizeMoved(const QString& widget, double dx, double dy);
    /// The handle let go, with the pointer's velocity in points per second: the card takes the span where the
    /// motion would come to rest.
    Q_INVOKABLE void resizeEnded(const QString& widget, double dx, double dy, double vx, double vy);
    /// The handle lost the pointer before the release: the card stays as it was.
    Q_INVOKABLE void resizeCanceled(const QString& widget);
    /// One reachable size larger (positive) or smaller, as the handle's accessibility actions ask.
    Q_INVOKABLE void resizeStep(const QString& widget, int by);
    /// The rocking of a card in edit mode at `seconds` on the cards' shared clock, in degrees.
    Q_INVOKABLE double wiggleAngle(double seconds, bool flip) const { return HomeWiggle::angle(seconds, flip); }
    /// A card's size as assistive technologies read it: "Tamanho 2 por 1".
    Q_INVOKABLE QString sizeName(int w, int h) const;

    /// The card models, built after this model because their actions reach the island.
    struct Cards {
        ApprovalCardModel* approval = nullptr;
        AgentsCardModel* agents = nullptr;
        UsageCardModel* usage = nullptr;
        MusicCardModel* music = nullptr;
        TimerPageModel* timer = nullptr;
        CalendarCardModel* calendar = nullptr;
        SystemCardModel* system = nullptr;
        StackCardModel* stack = nullptr;
        NotesBoardModel* notesBoard = nullptr;
        NoteCardModel* note = nullptr;
        AwakeCardModel* awake = nullptr;
        DownloadsCardModel* downloads = nullptr;
        RemindersCardModel* reminders = nullptr;
        ReminderQuickFieldModel* reminderField = nullptr;
        WeatherCardModel* weather = nullptr;
        DaySummaryCardModel* daySummary = nullptr;
        CameraService* camera = nullptr;
    };
    void setCards(Cards cards);
    ApprovalCardModel* approvalCard() const { return m_cards.approval; }
    AgentsCardModel* agentsCard() const { return m_cards.agents; }
    UsageCardModel* usageCard() const { return m_cards.usage; }
    MusicCardModel* musicCard() const { return m_cards.music; }
    TimerPageModel* timerCard() const { return m_cards.timer; }
    CalendarCardModel* calendarCard() const { return m_cards.calendar; }
    SystemCardModel* systemCard() const { return m_cards.system; }
    StackCardModel* stackCard() const { return m_cards.stack; }
    NotesBoardModel* notesBoard() const { return m_cards.notesBoard; }
    NoteCardModel* noteCard() const { return m_cards.note; }
    AwakeCardModel* awakeCard() const { return m_cards.awake; }
    DownloadsCardModel* downloadsCard() const { return m_cards.downloads; }
    RemindersCardModel* remindersCard() const { return m_cards.reminders; }
    ReminderQuickFieldModel* reminderField() const { return m_cards.reminderField; }
    WeatherCardModel* weatherCard() const { return m_cards.weather; }
    DaySummaryCardModel* daySummaryCard() const { return m_cards.daySummary; }
    CameraService* camera() const { return m_cards.camera; }
    bool mirrorLive() const;
    /// The mirror card's tap with access granted: opens the mirror on Home, unless the grid is being edited.
    Q_INVOKABLE void openMirror()
    {
        if (!m_layout.editing) emit openMirrorRequested();
    }
    Q_INVOKABLE void closeMirror() { emit closeMirrorRequested(); }

    /// The calendar-access strip's button.
    Q_INVOKABLE void allowCalendar() { emit calendarAllowRequested(); }

signals:
    void inputsChanged();
    void changed();
    // Apart from `changed`: the view's layout follows them, and the layout feeds the model.
    void leadingChanged();
    void stripChanged();
    /// What Home shows, for the island model; none while off screen.
    void showingChanged(std::optional<skerrow::NowCard> showing);
    void calendarAllowRequested();
    /// The mirror opened on Home lost its card (edit mode, an urgent pane, the card gone): it should close.
    void closeMirrorRequested();
    void openMirrorRequested();
    /// Opens a joined meeting's call: through its meeting activity, else its link.
    void joinRequested(const QString& activityID, const QString& link);
    void cardsChanged();

private:
    void write(const PreferenceBatch& batch);
    void freezeLayout();
    void readPreferences();
    void resizeTo(HomeWidget widget, CardSpan span);
    /// The drawn card of `widget`, if it is drawn.
    std::optional<HomeGridItem> drawn(HomeWidget widget) const;
    void recompute();
    void tick();
    void stopClock();
    void join(const std::optional<CalendarEvent>& meeting);
    QColor colorOf(const CalendarEvent& event) const;

    Preferences& m_preferences;
    Scheduling& m_scheduling;
    Clock m_clock;
    Liveness m_alive;
    CancelAction m_cancelTick;

    HomeLayout m_layout;
    bool m_expanded = false;
    bool m_onScreen = false;
    double m_gridWidth = 0;
    double m_gridHeight = 0;
    bool m_galleryShown = false;
    bool m_pageShared = false;
    bool m_trackKnown = false;
    bool m_mediaProblem = false;
    std::size_t m_requestCount = 0;
    QString m_requestID;
    QString m_requestTitle;
    std::vector<CalendarEvent> m_ahead;
    NowStack::Postponements m_snoozed;
    Date m_now;

    std::function<std::string(Date)> m_timeFormat;
    std::function<std::string(Date)> m_dayFormat;
    Calendar m_localCalendar = Calendar::current();
    std::vector<CalendarEvent> m_today;
    std::map<std::string, std::uint32_t> m_calendarColors;
    QList<HomeCardSlot*> m_slots;
    HomeGalleryModel* m_gallery;
    std::vector<HomeGridItem> m_items;
    bool m_measured = false;
    Size m_cell;
    std::optional<HomeResizing> m_resizing;
    std::optional<NowCard> m_leading;
    std::optional<CalendarEvent> m_imminent;
    std::optional<CalendarEvent> m_live;
    std::optional<HomeTopStrip> m_strip;
    std::optional<NowCard> m_showing;
    qint64 m_artworkKey = 0;
    std::optional<QColor> m_tint;
    bool m_mirrorOpen = false;
    bool m_mirrorOnHome = false;
    bool m_showsMirror = false;
    Cards m_cards;
};

}  // namespace skerrow
