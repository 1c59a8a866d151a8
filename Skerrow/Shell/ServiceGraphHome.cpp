#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Timer/TimerPageModel.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/CalendarApp.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/WebLink.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Localization.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>
#include <utility>

// Home: its model, its cards and the first-run checklist.
namespace skerrow {
namespace {

std::set<HomeWidget> refusedWidgets(const ModuleSet& modules)
{
    std::set<HomeWidget> refused;
    for (HomeWidget widget : HomeWidgetInfo::allCases) {
        if (!modules.allows(widget)) refused.insert(widget);
    }
    return refused;
}

/// Home's dates are written in the application's own language, whatever the system's.
QLocale appLocale() { return QLocale(QString::fromStdString(AppLocale::current())); }

/// A time of day, 24-hour, for the meeting strip.
std::string timeOfDay(Date date)
{
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return appLocale().toString(moment.time(), QStringLiteral("HH:mm")).toStdString();
}

/// The abbreviated weekday and the day of the month, for the calendar-access strip.
std::string dayOfMonth(Date date)
{
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return appLocale().toString(moment.date(), QStringLiteral("ddd d")).toStdString();
}

}  // namespace

void ServiceGraph::makeHome()
{
    m_home = make<HomeModel>(m_defaults, *m_scheduler, m_now);
    m_home->setTimeFormat(timeOfDay);
    m_home->setDayFormat(dayOfMonth);
    m_home->setPendingPermissions(m_sessions->pendingPermissions());
    const auto media = [home = m_home, service = m_media] {
        home->setMedia(service->nowPlaying().has_value(), service->problem().has_value());
    };
    media();
    const auto calendar = [home = m_home, calendar = m_calendar] {
        home->setCalendar(calendar->access() == EventAccess::granted, calendar->ahead());
        home->setCalendarColors(calendar->colors());
    };
    calendar();
    connect(m_calendar, &CalendarService::changed, m_home, calendar);
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, m_home,
            [home = m_home](const std::vector<PendingPermission>& pending) { home->setPendingPermissions(pending); });
    connect(m_media, &MediaService::nowPlayingChanged, m_home, media);
    connect(m_media, &MediaService::problemChanged, m_home, media);
    connect(m_home, &HomeModel::calendarAllowRequested, m_calendar, [calendar = m_calendar] { calendar->allow(); });
    m_home->setArtwork(m_media->artwork());
    connect(m_media, &MediaService::artworkChanged, m_home, &HomeModel::setArtwork);
    const auto mirror = [home = m_home, camera = m_camera] {
        home->setMirror(camera->mirrorOpen(), camera->mirrorPlace() == IslandTab::home);
    };
    mirror();
    connect(m_camera, &CameraService::mirrorOpenChanged, m_home, mirror);
    connect(m_camera, &CameraService::mirrorPlaceChanged, m_home, mirror);
}

void ServiceGraph::connectHome()
{
    m_home->setRefused(refusedWidgets(m_island->modules()));
    connect(m_island.get(), &IslandModel::modulesChanged, m_home,
            [home = m_home](const ModuleSet& modules) { home->setRefused(refusedWidgets(modules)); });
    connect(m_home, &HomeModel::showingChanged, m_island.get(),
            [island = m_island.get()](const std::optional<NowCard>& showing) { island->setNowShowing(showing); });
    // The hotkey clears what Home shows to have the request shown anew; Home then tells it again, a turn later,
    // so the card's time in view starts over.
    connect(
        m_island.get(), &IslandModel::nowShowingChanged, m_home,
        [home = m_home, island = m_island.get()] {
            if (island->nowShowing() != home->showing()) island->setNowShowing(home->showing());
        },
        Qt::QueuedConnection);
    // The meeting service opens the call of an occurrence it knows; any other goes to the browser.
    connect(m_home, &HomeModel::joinRequested, m_meetings,
            [meetings = m_meetings](const QString& id, const QString& link) {
                if (!meetings->activate(id.toStdString())) QDesktopServices::openUrl(QUrl(link));
            });
    connect(m_home, &HomeModel::closeMirrorRequested, m_island.get(),
            [island = m_island.get()] { island->setMirror(false, IslandTab::home); });
}

void ServiceGraph::makeCards()
{
    SessionsService* sessions = m_sessions;
    IslandModel* island = m_island.get();
    m_approvalCard = new ApprovalCardModel(
        {.scheduler = *m_scheduler,
         .clock = m_now,
         .home = m_folders.home,
         .answer = [sessions](std::string id,
                              PermissionDecision decision) { sessions->answer(std::move(id), decision); }},
        this);
    // Requests reach the user on the open island's Home, whose urgent pane takes the grid's place: the island's
    // own state says so, whatever views come and go while it opens.
    const auto requestsShown = [sessions, island] {
        sessions->setRequestsShown(island->expanded() && island->tab() == IslandTab::home);
    };
    connect(island, &IslandModel::expandedChanged, sessions, requestsShown);
    connect(island, &IslandModel::tabChanged, sessions, requestsShown);
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, m_approvalCard, &ApprovalCardModel::setPending);
    connect(m_sessions, &SessionsService::sessionsChanged, m_approvalCard, &ApprovalCardModel::setSessions);

    // The grid's actions do nothing while it is being edited.
    m_agentsCard = new AgentsCardModel(
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::sessions);
        },
        this);
    connect(m_sessions, &SessionsService::sessionsChanged, m_agentsCard, &AgentsCardModel::setSessions);

    // The card takes the plan and Codex usage once their glances are built; the status line's limits arrive now.
    // Plan usage is set on the agents' page.
    m_usageCard = new UsageCardModel(
        [this, island] {
            if (!island->editingHome()) {
                openPreferencesSection(qtext(PreferencesView::rawValue(PreferencesView::Section::agents)));
            }
        },
        this);
    connect(m_sessions, &SessionsService::rateLimitsChanged, m_usageCard, &UsageCardModel::setStatusLine);
    m_timerPage = new TimerPageModel(
        *m_timer,
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::timer);
        },
        this);
    island->setTimerPage(m_timerPage);
    m_timerPage->setShown(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_timerPage, &TimerPageModel::setShown);
    m_calendarCard = new CalendarCardModel(
        {.allow =
             [calendar = m_calendar, island] {
                 if (!island->editingHome()) calendar->allow();
             },
         .openGallery =
             [island] {
                 if (island->editingHome()) return;
                 island->setEditingHome(true);
                 island->setHomeGallery(true);
             },
         .openCalendarApp =
             [island] {
                 if (!island->editingHome()) CalendarApp::open();
             },
         .setBrowseOffset = [calendar = m_calendar](int offset) { calendar->setBrowseOffset(offset); },
         .openLink =
             [island](const std::string& link) {
                 if (island->editingHome()) return;
                 if (const auto url = webLink(link)) QDesktopServices::openUrl(*url);
             }},
        m_now, AppLocale::current(), this);
    const auto calendarCard = [card = m_calendarCard, calendar = m_calendar] {
        card->setCalendar(calendar->access() == EventAccess::granted, calendar->ahead(), calendar->browsed(),
                          calendar->browseOffset(), calendar->colors());
    };
    calendarCard();
    connect(m_calendar, &CalendarService::changed, m_calendarCard, calendarCard);
    connect(island, &IslandModel::expandedChanged, m_calendarCard, &CalendarCardModel::setOpen);
    m_musicCard = new MusicCardModel(*m_media, this);
    m_musicCard->setShown(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_musicCard, &MusicCardModel::setShown);
    m_home->setCards({.approval = m_approvalCard,
                      .agents = m_agentsCard,
                      .usage = m_usageCard,
                      .music = m_musicCard,
                      .timer = m_timerPage,
                      .calendar = m_calendarCard});
}

OnboardingModel& ServiceGraph::onboarding()
{
    if (m_onboarding) return *m_onboarding;
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    m_loginItem = make<LoginItemService>(m_defaults, AutostartEntry(m_folders.configHome() + "/autostart", executable),
                                         executable, m_folders.home);
    m_players = std::make_unique<MprisPlayerAutomation>();
    OnboardingModel::LoginItem loginItem{
        .state = [item = m_loginItem] { return item->state(); },
        .refresh = [item = m_loginItem] { item->refresh(); },
        .set = [item = m_loginItem](bool on) { item->set(on); },
    };
    m_onboarding = make<OnboardingModel>(OnboardingModel::Context{
        .calendar = *m_calendar,
        .sessions = *m_sessions,
        .defaults = m_defaults,
        .folders = m_folders,
        .scheduler = *m_scheduler,
        .players = *m_players,
        .loginItem = std::move(loginItem),
    });
    return *m_onboarding;
}

FirstOpenCardModel& ServiceGraph::firstOpenCard(std::function<void()> openModules)
{
    if (m_firstOpenCard) return *m_firstOpenCard;
    m_firstOpenCard = make<FirstOpenCardModel>(FirstOpenCardModel::Context{
        .island = *m_island,
        .onboarding = onboarding(),
        .calendar = *m_calendar,
        .sessions = *m_sessions,
        .defaults = m_defaults,
        // The desktop has no on-device language model to ask.
        .askAvailable = false,
        .openModules = std::move(openModules),
    });
    return *m_firstOpenCard;
}

}  // namespace skerrow
