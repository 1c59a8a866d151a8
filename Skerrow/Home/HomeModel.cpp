/*
 * Works out what the Home page shows from the stored layout, the island's state, calendar events,
 * permission requests and media. Setters that bear on the layout or the leading card store their
 * input and call recompute, which chooses the meetings, strip and leading card, measures the grid,
 * fills the card slots and the gallery, and then emits its own signals. Getters read the results
 * it stored. While the island is expanded, tick renews m_now every 15 seconds, and recompute
 * judges time by that value rather than by the clock. Setters for colours, artwork and the
 * mirror's state just emit changed.
 */
#include "Skerrow/Home/HomeModel.h"

#include "Skerrow/Home/ArtworkColor.h"

#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/MeetingLink.h"
#include "SkerrowKit/Features/Home/HomeGridMetrics.h"
#include "SkerrowKit/Island/SmartStack.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>
#include <string_view>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(homeLog, "com.vardel.brimlet.home")

constexpr TimeInterval clockStep = 15;

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

/// The drawn cards by name, in grid order: "timer,agents,usage".
std::string cardNames(const std::vector<HomeGridItem>& items)
{
    std::string names;
    for (const auto& item : items)
        names += (names.empty() ? "" : ",") + std::string(HomeWidgetInfo::rawValue(item.widget));
    return names;
}

/// The view's file for a widget's content: "music" is drawn by MusicContent.qml.
QString contentName(HomeWidget widget)
{
    QString name = text(HomeWidgetInfo::rawValue(widget));
    // Needs a non-empty name. Only the first letter changes, so the rest of the raw value must
    // match the file name's case.
    name[0] = name[0].toUpper();
    return name + QStringLiteral("Content");
}

}  // namespace

const std::vector<std::string> HomeModel::preferenceKeys{
    std::string(HomeWidgets::key),           std::string(HomeGrid::key),
    std::string(HomeWidgets::customizedKey), std::string(HomeLayout::mirrorHiddenKey),
    std::string(IslandSizes::key),           std::string(SmartStack::key),
};

// m_now calls m_clock in its initialiser, so m_clock must be declared first, as members are
// initialised in declaration order. The gallery and the slots have to exist before recompute runs,
// because it writes to both.
HomeModel::HomeModel(Preferences& preferences, Scheduling& scheduling, Clock clock, QObject* parent)
    : QObject(parent),
      m_preferences(preferences),
      m_scheduling(scheduling),
      m_clock(std::move(clock)),
      m_now(m_clock()),
      m_gallery(new HomeGalleryModel([this](const PreferenceBatch& batch) { write(batch); }, this))
{
    // The order matters: slot() finds a widget's slot by its position in allCases.
    for (HomeWidget widget : HomeWidgetInfo::allCases)
        m_slots.push_back(new HomeCardSlot(text(HomeWidgetInfo::rawValue(widget)), contentName(widget),
                                           QString::fromStdString(HomeWidgetInfo::title(widget)),
                                           text(HomeWidgetInfo::symbol(widget)), this));
    readPreferences();
    recompute();
}

// A tick still waiting in the scheduler is cancelled, since its callback uses this model.
HomeModel::~HomeModel() { stopClock(); }

void HomeModel::preferencesChanged()
{
    readPreferences();
    recompute();
}

QString HomeModel::islandSize() const { return text(IslandSizes::rawValue(m_layout.islandSize)); }

void HomeModel::setIslandSize(const QString& size)
{
    const auto parsed = IslandSizes::fromRawValue(size.toStdString()).value_or(IslandSize::normal);
    if (parsed == m_layout.islandSize) return;
    m_layout.islandSize = parsed;
    emit inputsChanged();
    recompute();
}

void HomeModel::setEditing(bool editing)
{
    if (editing == m_layout.editing) return;
    m_layout.editing = editing;
    // Leaving edit mode drops a resize under way, and writes nothing.
    if (!editing) m_resizing.reset();
    emit inputsChanged();
    recompute();
}

void HomeModel::setExpanded(bool expanded)
{
    if (expanded == m_expanded) return;
    m_expanded = expanded;
    emit inputsChanged();
    // Stopped in both directions, so expanding starts a single chain of ticks.
    stopClock();
    if (expanded) {
        freezeLayout();
        // Renews m_now before recompute, which would otherwise judge meetings by the time of the
        // last tick, perhaps hours old after a long collapse.
        tick();
    }
    recompute();
}

void HomeModel::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen) return;
    m_onScreen = onScreen;
    emit inputsChanged();
    if (onScreen) {
        freezeLayout();
    } else {
        // Postponements live as long as the page is shown; a resize under way goes with it.
        m_snoozed.clear();
        m_resizing.reset();
    }
    recompute();
}

void HomeModel::setGridWidth(double width)
{
    if (width == m_gridWidth) return;
    m_gridWidth = width;
    emit inputsChanged();
    recompute();
}

void HomeModel::setGridHeight(double height)
{
    if (height == m_gridHeight) return;
    m_gridHeight = height;
    emit inputsChanged();
    recompute();
}

void HomeModel::setPageShared(bool shared)
{
    if (shared == m_pageShared) return;
    m_pageShared = shared;
    emit inputsChanged();
    recompute();
}

void HomeModel::setGalleryShown(bool shown)
{
    if (shown == m_galleryShown) return;
    m_galleryShown = shown;
    qCDebug(homeLog, "gallery=%d", shown);
    emit inputsChanged();
    recompute();
}

void HomeModel::setPendingPermissions(const std::vector<PendingPermission>& pending)
{
    m_requestCount = pending.size();
    m_requestID = pending.empty() ? QString() : QString::fromStdString(pending.front().id);
    m_requestTitle = pending.empty() ? QString() : QString::fromStdString(pending.front().title());
    recompute();
}

void HomeModel::setMedia(bool trackKnown, bool problem)
{
    // Every read of a playing track moves its position; only a track coming or going changes Home.
    if (trackKnown == m_trackKnown && problem == m_mediaProblem) return;
    m_trackKnown = trackKnown;
    m_mediaProblem = problem;
    recompute();
}

void HomeModel::setCalendar(bool granted, std::vector<CalendarEvent> ahead)
{
    m_layout.calendarGranted = granted;
    m_ahead = std::move(ahead);
    recompute();
}

void HomeModel::setCalendarColors(std::map<std::string, std::uint32_t> colors)
{
    m_calendarColors = std::move(colors);
    emit changed();
}

QColor HomeModel::colorOf(const CalendarEvent& event) const
{
    // An event from a calendar with no known colour gets transparent. QColor(QRgb) ignores the
    // alpha bits, so a known colour comes out opaque.
    const auto found = m_calendarColors.find(event.calendarID);
    return found == m_calendarColors.end() ? QColor(Qt::transparent) : QColor(QRgb(found->second));
}

QColor HomeModel::meetingColor() const { return m_imminent ? colorOf(*m_imminent) : QColor(Qt::transparent); }

void HomeModel::setRefused(std::set<HomeWidget> refused)
{
    m_layout.refused = std::move(refused);
    recompute();
}

void HomeModel::setArtwork(const QImage& artwork)
{
    // QImage copies that share their data have the same cache key, so the same artwork handed over
    // again skips the tint computation.
    if (artwork.cacheKey() == m_artworkKey) return;
    m_artworkKey = artwork.cacheKey();
    m_tint = ArtworkColor::tint(artwork);
    emit changed();
}

QColor HomeModel::musicTint() const
{
    // The empty pane shown without a track has no tint.
    return m_trackKnown && m_tint ? *m_tint : QColor(Qt::transparent);
}

void HomeModel::setMirror(bool open, bool onHome)
{
    if (open == m_mirrorOpen && onHome == m_mirrorOnHome) return;
    m_mirrorOpen = open;
    m_mirrorOnHome = onHome;
    emit changed();
}

bool HomeModel::mirrorLive() const
{
    // The camera pointer is tested before access() is called on it. Edit mode turns this off even
    // while the mirror is open on Home.
    return m_mirrorOpen && m_mirrorOnHome && !m_layout.editing && m_cards.camera &&
           m_cards.camera->access() == Mirror::Access::granted;
}

void HomeModel::setLocalCalendar(Calendar calendar)
{
    m_localCalendar = std::move(calendar);
    recompute();
}

QString HomeModel::stripDay() const
{
    if (m_strip != HomeTopStrip::calendarAccess || !m_dayFormat) return {};
    return QString::fromStdString(m_dayFormat(m_now)).toUpper();
}

QVariantList HomeModel::todayEventList() const
{
    QVariantList list;
    for (const CalendarEvent& event : m_today) {
        list.append(QVariantMap{
            {QStringLiteral("title"), QString::fromStdString(event.title)},
            {QStringLiteral("time"), m_timeFormat ? QString::fromStdString(m_timeFormat(event.start)) : QString()},
            {QStringLiteral("color"), colorOf(event)},
        });
    }
    return list;
}

void HomeModel::joinMeeting() { join(m_imminent); }

void HomeModel::joinLive() { join(m_live); }

// Serves both the imminent meeting and the live one. Without a meeting or a link it does nothing:
// no snooze is stored and no signal is sent.
void HomeModel::join(const std::optional<CalendarEvent>& meeting)
{
    if (!meeting) return;
    const auto link = MeetingLink::of(*meeting);
    if (!link) return;
    // `meeting` refers to m_imminent or m_live, and the recompute below assigns both, so the event
    // is copied first for the signal that follows.
    const CalendarEvent event = *meeting;
    // Entered before recompute, so its choice of meetings already takes the join into account.
    for (const auto& [key, until] : NowStack::joined(event)) m_snoozed[key] = until;
    recompute();
    emit joinRequested(QString::fromStdString(MeetingAlert::activityID(event)), QString::fromStdString(link->url));
}

bool HomeModel::meetingJoinable() const { return m_imminent && MeetingLink::of(*m_imminent); }

bool HomeModel::liveJoinable() const { return m_live && MeetingLink::of(*m_live); }

QString HomeModel::joinTitle() const { return QString::fromStdString(L("Entrar")); }

QString HomeModel::stripHelp() const
{
    if (!m_live) return {};
    return liveJoinable() ? QString::fromStdString(L("Volta para a chamada")) : QString::fromStdString(m_live->title);
}

QString HomeModel::stripHint() const
{
    return liveJoinable() ? QString::fromStdString(L("Volta para a chamada")) : QString();
}

void HomeModel::postponeMeeting()
{
    if (!m_imminent) return;
    // Counted from the clock itself, because m_now stands still between ticks and can lag by 15
    // seconds, or by more when none is scheduled.
    m_snoozed[MeetingAlert::occurrenceKey(*m_imminent)] = m_clock() + NowStack::snooze;
    recompute();
}

// Copies only the fields that come from storage. The island size, edit mode, calendar access and
// refused widgets in m_layout are set by other methods, and assigning the whole struct would
// overwrite them.
void HomeModel::readPreferences()
{
    HomeLayout stored = HomeLayout::read(m_preferences);
    m_layout.storedWidgets = stored.storedWidgets;
    m_layout.storedGrid = stored.storedGrid;
    m_layout.customized = stored.customized;
    m_layout.mirrorHidden = stored.mirrorHidden;
    m_layout.savedIslandText = stored.savedIslandText;
}

void HomeModel::tick()
{
    m_now = m_clock();
    // Each run schedules the next. The callback clears the spent cancel handle first, because
    // tick() then stores a new one, which clearing afterwards would lose. recompute is left to the
    // callback, since setExpanded runs its own after calling tick().
    m_cancelTick = m_scheduling.schedule(clockStep, m_alive.guard([this] {
        m_cancelTick = nullptr;
        tick();
        recompute();
    }));
}

void HomeModel::stopClock()
{
    // The handle is emptied before it is called, so a second stop does nothing.
    if (m_cancelTick) std::exchange(m_cancelTick, nullptr)();
}

void HomeModel::recompute()
{
    // Kept for the comparisons at the end, which decide whether leadingChanged and stripChanged
    // are sent.
    const auto oldLeading = m_leading;
    const auto oldStrip = m_strip;
    // The imminent meeting comes first because both the leading card and the live meeting are
    // chosen with it as input.
    m_imminent = NowStack::imminentMeeting(m_ahead, m_now, m_snoozed);
    m_leading = NowStack::leading(m_requestCount > 0, m_imminent);
    m_live = NowStack::liveMeeting(m_ahead, m_now, m_imminent, m_snoozed);
    m_today = NowStack::todayEvents(m_ahead, m_now, m_localCalendar);

    const HomeWidgets widgets = m_layout.widgets();
    const bool calendarOnHome = widgets.isOn(HomeWidget::calendar) && m_layout.allows(HomeWidget::calendar);
    m_strip = m_layout.editing ? std::nullopt
                               : HomeTopStrips::pick(bool(m_live), calendarOnHome, m_layout.calendarGranted);

    const IslandSize size = m_layout.islandSize;
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    // A held resize handle shows its reflow at once.
    const HomeGrid display = m_resizing ? m_resizing->preview(m_layout.grid(), size) : m_layout.grid();
    const std::vector<HomeGridItem> items = m_layout.drawnItems(display);
    const Size container{m_gridWidth, m_gridHeight};
    // Decided before measuring, since measure takes the answer as an input.
    const bool stripRow = HomeGridMetrics::stripApplies(items, container, columns, rows, gap);
    // The gallery takes its width and a gap from the grid, which still has every card to show.
    const double minimumWidth = HomeGridMetrics::minimumContainer.width -
                                (m_galleryShown ? HomeGallery::width + gap : 0);
    const double minimumHeight = m_pageShared ? HomeGridMetrics::sharedMinimumHeight(rows, gap)
                                              : HomeGridMetrics::minimumContainer.height;
    // Empty when the container gives no drawable cell; the grid then counts as unmeasured, with a
    // zero cell size and no items.
    const auto cell =
        HomeGridMetrics::measure(container, columns, rows, gap, stripRow, minimumWidth, minimumHeight).drawableCell();

    if (bool(cell) != m_measured) qCDebug(homeLog, "grid=%s", cell ? "measured" : "unmeasured");
    m_measured = bool(cell);
    m_cell = cell.value_or(Size{});
    const bool cardsMoved = cardNames(m_items) != cardNames(cell ? items : std::vector<HomeGridItem>{});
    m_items = cell ? items : std::vector<HomeGridItem>{};
    if (cardsMoved && m_measured) qCDebug(homeLog, "cards=%s", cardNames(m_items).c_str());
    bool musicDrawn = false;
    // Looks at the placed widgets rather than m_items, so music counts as drawn even while the
    // grid has no measured cell.
    for (const auto& item : display.placed(size).items) musicDrawn |= item.widget == HomeWidget::music;
    // Frames start unplaced, so a widget absent from m_items reaches setFrame that way and its
    // slot keeps the last position. The vector is indexed by the enum's value, so the values must
    // stay below the number of cases.
    std::vector<HomeCardSlot::Frame> frames(HomeWidgetInfo::allCases.size());
    for (const auto& item : m_items) {
        // The cell can be dereferenced here because m_items is empty when there is none.
        const Size frame = HomeGridMetrics::size(item.span(), *cell, gap);
        // A usage card one row high, across the full width and in the last row takes the strip
        // height. With 4 columns and 3 rows that means a w of 4, an h of 1 and row 2.
        const bool usageStrip = stripRow && item.widget == HomeWidget::usage && item.w >= columns && item.h == 1 &&
                                item.row == rows - 1;
        // The origin counts a gap for each cell passed: with cells 100 wide and a gap of 10,
        // column 2 starts at (100 + 10) * 2 = 220.
        frames[std::size_t(item.widget)] = {true,
                                            item.col,
                                            item.row,
                                            item.w,
                                            item.h,
                                            (cell->width + gap) * item.col,
                                            (cell->height + gap) * item.row,
                                            frame.width,
                                            usageStrip ? HomeGridMetrics::stripHeight : frame.height};
    }
    for (HomeWidget widget : HomeWidgetInfo::allCases) slot(widget)->setFrame(frames[std::size_t(widget)]);

    // The gallery gets the layout itself, not `display`, so the preview of a resize under way does
    // not reach it.
    m_gallery->setLayout(m_layout);

    // A mirror opened from Home's card closes when the card stops being shown, not when Home leaves the screen.
    const bool showsMirror = display.item(HomeWidget::mirror) && !m_layout.editing && !m_leading;
    // True only on the pass where the card stops being shown, which is why it is worked out before
    // m_showsMirror is overwritten. Starting to edit with the mirror open on Home is one such
    // case.
    const bool mirrorLost = m_onScreen && m_showsMirror && !showsMirror && m_mirrorOpen && m_mirrorOnHome;
    m_showsMirror = showsMirror;

    // Off screen nothing counts as showing, so leaving the page sends showingChanged with an empty
    // value if a card was showing.
    const auto showing = m_onScreen ? NowStack::showing(m_leading, m_trackKnown, musicDrawn) : std::nullopt;
    const bool showingMoved = showing != m_showing;
    m_showing = showing;
    // The results are stored before this model's first signal, so a listener that calls the
    // getters sees one consistent state. changed is sent on each pass, the signals below only on a
    // difference.
    emit changed();
    if (oldLeading != m_leading) {
        qCDebug(homeLog, "leading=%s", m_leading ? std::string(NowCards::rawValue(*m_leading)).c_str() : "none");
        emit leadingChanged();
    }
    if (oldStrip != m_strip) {
        qCDebug(homeLog, "strip=%s", m_strip ? qPrintable(strip()) : "none");
        emit stripChanged();
    }
    if (showingMoved) emit showingChanged(m_showing);
    if (mirrorLost) emit closeMirrorRequested();
}

QString HomeModel::leading() const { return m_leading ? text(NowCards::rawValue(*m_leading)) : QString(); }

QString HomeModel::strip() const
{
    if (!m_strip) return {};
    return *m_strip == HomeTopStrip::meeting ? QStringLiteral("meeting") : QStringLiteral("calendarAccess");
}

QString HomeModel::showingName() const { return m_showing ? text(NowCards::rawValue(*m_showing)) : QString(); }

QString HomeModel::requestTitle() const { return m_requestTitle; }

QString HomeModel::requestID() const { return m_requestID; }

QString HomeModel::meetingTitle() const { return m_imminent ? QString::fromStdString(m_imminent->title) : QString(); }

QString HomeModel::meetingBadge() const
{
    return m_imminent ? QString::fromStdString(NowStack::meetingBadge(m_imminent->start, m_now)) : QString();
}

QString HomeModel::meetingRange() const
{
    if (!m_imminent || !m_timeFormat) return {};
    // Gives, say, "14:00 – 14:30", with " · " and the provider's name added when the event has a
    // link.
    std::string range = m_timeFormat(m_imminent->start) + " \u2013 " + m_timeFormat(m_imminent->end);
    if (const auto link = MeetingLink::of(*m_imminent)) range += " \u00B7 " + link->provider;
    return QString::fromStdString(range);
}

QString HomeModel::todayTitle() const { return QString::fromStdString(L("Hoje")); }

QString HomeModel::hiddenEvents(int count) const { return QString::fromStdString(L("Eventos ocultos: %d", count)); }

QString HomeModel::liveTitle() const { return m_live ? QString::fromStdString(m_live->title) : QString(); }

QQmlListProperty<HomeCardSlot> HomeModel::cardSlotList() { return {this, &m_slots}; }

HomeCardSlot* HomeModel::slot(HomeWidget widget) const
{
    const auto at = std::find(HomeWidgetInfo::allCases.begin(), HomeWidgetInfo::allCases.end(), widget);
    // The position in allCases is the index, so a widget missing from that list would give an
    // index past the end.
    return m_slots[qsizetype(at - HomeWidgetInfo::allCases.begin())];
}

QString HomeModel::stripTitle() const
{
    if (!m_strip) return {};
    if (*m_strip == HomeTopStrip::meeting)
        return m_live ? QString::fromStdString(L("Em reunião · %@", m_live->title)) : QString();
    return QString::fromStdString(L("Permita o calendário para ver seus eventos aqui"));
}

QString HomeModel::stripDetail() const
{
    // Names the live meeting's end, so it stays empty for the calendar access strip and while no
    // time format is set.
    if (!m_live || m_strip != HomeTopStrip::meeting || !m_timeFormat) return {};
    return QString::fromStdString(L("acaba %@", m_timeFormat(m_live->end)));
}

QString HomeModel::editTitle() const { return QString::fromStdString(L("Editar Início")); }

QString HomeModel::removeTitle() const { return QString::fromStdString(L("Tirar da ilha")); }

QString HomeModel::resizeTitle() const { return QString::fromStdString(L("Redimensionar")); }

QString HomeModel::resizeHelp() const { return QString::fromStdString(L("Arraste para redimensionar")); }

QString HomeModel::allowTitle() const { return QString::fromStdString(L("Permitir")); }

QString HomeModel::postponeTitle() const { return QString::fromStdString(L("Adiar 5 min")); }

QString HomeModel::emptyTitle() const { return QString::fromStdString(L("Nada tocando agora")); }

QString HomeModel::emptyMessage() const
{
    return QString::fromStdString(L("Toque uma música ou inicie um agente no terminal."));
}

void HomeModel::setCards(Cards cards)
{
    m_cards = cards;
    emit cardsChanged();
}

}  // namespace skerrow
