/*
 * Builds the models behind the Home page and wires them to the services, the island and each
 * other. A model is typically given callbacks for its actions, seeded by hand with the current
 * state of its sources, then connected to their signals, since a signal tells only of later
 * changes. makeHome() has to run before connectHome() and makeCards(), which both use m_home, and
 * the services and the island must already exist. Inside makeCards() the cards are built first and
 * handed to Home together at the end. The login item, the onboarding model and the first-open card
 * are made on first request instead and kept from then on.
 */
#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Bluetooth/AccessoryBatteryService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Downloads/DownloadsService.h"
#include "Skerrow/Features/Media/AudioOutputService.h"
#include "Skerrow/Features/Media/LyricsService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Notes/NotesMirrorService.h"
#include "Skerrow/Features/Timer/TimerPageModel.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsagePageModel.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/AwakeCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/DaySummaryCardModel.h"
#include "Skerrow/Home/Cards/DownloadsCardModel.h"
#include "Skerrow/Home/Cards/LyricsModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/NoteCardModel.h"
#include "Skerrow/Home/Cards/OutputChipModel.h"
#include "Skerrow/Home/Cards/ReminderQuickFieldModel.h"
#include "Skerrow/Home/Cards/RemindersCardModel.h"
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "Skerrow/Home/Cards/SystemCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/Cards/WeatherCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/CalendarApp.h"
#include "Skerrow/Platform/FileReveal.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/GnoteNotes.h"
#include "Skerrow/Platform/LocalModelServer.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/SystemCounters.h"
#include "Skerrow/Platform/WebLink.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Config/Support.h"
#include "SkerrowKit/Features/Media/LyricsRepository.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/SmartStack.h"
#include "SkerrowKit/Support/AtomicFile.h"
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

// Walks through every known widget and keeps those the modules don't allow. The result is the full
// set, not a difference from the last one: with two widgets disallowed it holds those two, and
// with none disallowed it is empty. connectHome() uses it both for the first state and on each
// change of the modules.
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
    // The date counts seconds with a fraction and Qt wants whole milliseconds, so 1.5 becomes 1500
    // and anything finer is cut off. The multiplication comes before the cast; the other way round
    // would lose the fraction. The moment is read in the system's time zone, while the locale only
    // affects how it is written: five past nine in the evening gives "21:05".
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return appLocale().toString(moment.time(), QStringLiteral("HH:mm")).toStdString();
}

/// The abbreviated weekday and the day of the month, for the calendar-access strip.
std::string dayOfMonth(Date date)
{
    // The same conversion as in timeOfDay(). The pattern puts the short weekday before the day
    // without a leading zero, so in English the third of a month that falls on a Monday reads "Mon
    // 3".
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return appLocale().toString(moment.date(), QStringLiteral("ddd d")).toStdString();
}

}  // namespace

// Creates the Home model and feeds it from the sessions' permission desk, the media, calendar and
// camera services. The lambdas hold copies of the pointers, not references to locals, so they stay
// valid after this method returns and can serve both as the first call and as the slot.
void ServiceGraph::makeHome()
{
    m_home = make<HomeModel>(m_preferences, *m_scheduler, m_now);
    follow(*m_home);
    m_home->setTimeFormat(timeOfDay);
    m_home->setDayFormat(dayOfMonth);
    m_home->setPendingPermissions(m_sessions->permissions().pendingPermissions());
    // Home learns two facts at once: whether there is a track at all, playing or not, and whether
    // the service reports a problem. Either signal below resends both, so the pair is read at the
    // same moment.
    const auto media = [home = m_home, service = m_media] {
        home->setMedia(service->nowPlaying().has_value(), service->problem().has_value());
    };
    media();
    // Inside the lambda the name calendar means the captured service, not the lambda itself.
    // Access goes along with the events, so Home can tell an empty calendar from one it has not
    // been granted.
    const auto calendar = [home = m_home, calendar = m_calendar] {
        home->setCalendar(calendar->access() == EventAccess::granted, calendar->ahead());
        home->setCalendarColors(calendar->colors());
    };
    calendar();
    // Naming m_home as the receiver ties the lambda's connection to it: Qt drops the connection
    // when either object is destroyed, so the captured pointers are not used after that. The other
    // connections made with a lambda here rely on the same rule.
    connect(m_calendar, &CalendarService::changed, m_home, calendar);
    connect(&m_sessions->permissions(), &PermissionDesk::pendingPermissionsChanged, m_home,
            [home = m_home](const std::vector<PendingPermission>& pending) { home->setPendingPermissions(pending); });
    connect(m_media, &MediaService::nowPlayingChanged, m_home, media);
    connect(m_media, &MediaService::problemChanged, m_home, media);
    connect(m_home, &HomeModel::calendarAllowRequested, m_calendar, [calendar = m_calendar] { calendar->allow(); });
    m_home->setArtwork(m_media->artwork());
    connect(m_media, &MediaService::artworkChanged, m_home, &HomeModel::setArtwork);
    // The second value says whether the mirror's place is the Home tab. A mirror open on another
    // tab therefore gives true and false, and a change of place alone is enough to send the pair
    // again.
    const auto mirror = [home = m_home, camera = m_camera] {
        home->setMirror(camera->mirrorOpen(), camera->mirrorPlace() == IslandTab::home);
    };
    mirror();
    connect(m_camera, &CameraService::mirrorOpenChanged, m_home, mirror);
    connect(m_camera, &CameraService::mirrorPlaceChanged, m_home, mirror);
}

// Ties Home to the island in both directions: the modules decide which widgets Home refuses, and
// Home tells the island what it shows now and passes on requests to join a call or to open and
// close the mirror.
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
            // The comparison ends the exchange between the two models. If Home shows a card and
            // the island has been cleared, they differ and the card is set again; the change this
            // causes comes back here, finds both equal and does nothing. As the call is queued, it
            // compares the values of the moment it runs, not those at the time of the signal.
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
    connect(m_home, &HomeModel::openMirrorRequested, m_island.get(),
            [island = m_island.get()] { island->setMirror(true, IslandTab::home); });
}

// Runs the makers and then hands their results to Home. Home must exist already, since the stack
// card made within makeSystemCards() reads its clock.
void ServiceGraph::makeCards()
{
    makeAgentCards();
    makeTimerPage();
    makeAgendaCards();
    makeMusicCard();
    makeSystemCards();
    NoteCardModel* noteCard = makeNoteCard();
    DownloadsCardModel* downloadsCard = makeDownloadsCard();
    DaySummaryCardModel* daySummaryCard = makeDaySummaryCard();
    // Has to stay last: the pointers are read at this moment, so a card made afterwards would not
    // reach Home through this call. The notes board and the camera are existing objects passed
    // along as they are, and the timer entry is the same model that serves the island's timer
    // page.
    m_home->setCards({.approval = m_approvalCard,
                      .agents = m_agentsCard,
                      .usage = m_usageCard,
                      .music = m_musicCard,
                      .timer = m_timerPage,
                      .calendar = m_calendarCard,
                      .system = m_systemCard,
                      .stack = m_stackCard,
                      .notesBoard = m_notes,
                      .note = noteCard,
                      .awake = m_awakeCard,
                      .downloads = downloadsCard,
                      .reminders = m_remindersCard,
                      .reminderField = m_reminderField,
                      .weather = m_weatherCard,
                      .daySummary = daySummaryCard,
                      .camera = m_camera});
}

// Builds the approval card, the agents card, the usage card and the usage page. The two usage
// models share the status line's rate limits as a source, but the page is also given the usage
// services themselves and reads them directly.
void ServiceGraph::makeAgentCards()
{
    SessionsService* sessions = m_sessions;
    PermissionDesk* permissions = &m_sessions->permissions();
    IslandModel* island = m_island.get();
    // The answer callback takes its argument by value and moves it on to the desk. The sessions
    // callback spells out its return type because a deduced one would drop the reference and
    // return a copy, leaving the caller with a reference to a temporary.
    m_approvalCard = new ApprovalCardModel(
        {.scheduler = *m_scheduler,
         .clock = m_now,
         .showing = permissions->showing(),
         .home = m_folders.home,
         .answer = [permissions](PermissionAnswer answer) { permissions->answer(std::move(answer)); },
         .insight = m_insight,
         .sessions = [sessions]() -> const std::vector<AgentSession>& { return sessions->sessions(); }},
        this);
    // Requests reach the user on the open island's Home, whose urgent pane takes the grid's place: the island's
    // own state says so, whatever views come and go while it opens.
    const auto requestsShown = [permissions, island] {
        // Both conditions count: an island that is open on the timer tab, or closed with Home as
        // its tab, gives false. That is why expansion and tab changes are both connected to this
        // lambda.
        permissions->setRequestsShown(island->expanded() && island->tab() == IslandTab::home);
    };
    connect(island, &IslandModel::expandedChanged, permissions, requestsShown);
    connect(island, &IslandModel::tabChanged, permissions, requestsShown);
    connect(&m_sessions->permissions(), &PermissionDesk::pendingPermissionsChanged, m_approvalCard,
            &ApprovalCardModel::setPending);
    connect(m_sessions, &SessionsService::sessionsChanged, m_approvalCard, &ApprovalCardModel::setSessions);

    // The grid's actions do nothing while it is being edited.
    m_agentsCard = new AgentsCardModel(
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::sessions);
        },
        this);
    connect(m_sessions, &SessionsService::sessionsChanged, m_agentsCard, &AgentsCardModel::setSessions);

    // Plan usage is set on the agents' page.
    m_usageCard = new UsageCardModel(
        [this, island] {
            // The section is named by the raw value of its enumerator, turned into Qt text, so the
            // string is not spelled out a second time here.
            if (!island->editingHome()) {
                openPreferencesSection(qtext(PreferencesView::rawValue(PreferencesView::Section::agents)));
            }
        },
        this);
    // Three independent sources feed the card, each through its own setter, so a change in one
    // leaves the other two as they were. The signals carry the new value and can go straight to
    // the setters; the three calls after them supply what was known before the connections
    // existed.
    connect(m_sessions, &SessionsService::rateLimitsChanged, m_usageCard, &UsageCardModel::setStatusLine);
    connect(m_plan, &PlanUsageService::usageChanged, m_usageCard, &UsageCardModel::setPlan);
    connect(m_codex, &CodexUsageService::windowsChanged, m_usageCard, &UsageCardModel::setCodex);
    m_usageCard->setStatusLine(m_sessions->rateLimits());
    m_usageCard->setPlan(m_plan->usage());
    m_usageCard->setCodex(m_codex->windows());
    // The services are handed over as references, so they have to outlive the page.
    m_usagePage = new UsagePageModel(
        {.usage = *m_usage,
         .plan = *m_plan,
         .codex = *m_codex,
         .defaults = m_preferences,
         .now = m_now,
         .calendar = &Calendar::current,
         .terminals = TerminalApps::fromEnvironment(),
         .home = m_folders.home,
         .openPreferences =
             [this] { openPreferencesSection(qtext(PreferencesView::rawValue(PreferencesView::Section::agents))); }},
        this);
    connect(m_sessions, &SessionsService::rateLimitsChanged, m_usagePage, &UsagePageModel::setStatusLine);
    m_usagePage->setStatusLine(m_sessions->rateLimits());
    island->pages()->setUsage(m_usagePage);
    // The page follows the island's expansion, not its tab: it counts as open whenever the island
    // is expanded, even on another page.
    m_usagePage->setOpen(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_usagePage, &UsagePageModel::setOpen);
}

// One model plays two parts: it is registered here as the island's timer page, and makeCards()
// gives the same object to Home as the timer card. Its callback leads to the timer tab, except
// while Home's grid is being edited.
void ServiceGraph::makeTimerPage()
{
    IslandModel* island = m_island.get();
    m_timerPage = new TimerPageModel(
        *m_timer,
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::timer);
        },
        this);
    island->pages()->setTimer(m_timerPage);
    m_timerPage->setShown(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_timerPage, &TimerPageModel::setShown);
}

// Builds the calendar card, the reminders card, the quick field for a new reminder and the weather
// card. The calendar card draws on two services, the calendar and the reminders, while the
// reminders card and the quick field work on one shared reminders service.
void ServiceGraph::makeAgendaCards()
{
    IslandModel* island = m_island.get();
    m_calendarCard = new CalendarCardModel(
        {.allow =
             [calendar = m_calendar, island] {
                 if (!island->editingHome()) calendar->allow();
             },
         .openGallery =
             [island] {
                 if (island->editingHome()) return;
                 // Edit mode goes on along with the gallery. From here on editingHome() is true,
                 // so the guarded card actions do nothing until editing ends, and a second call to
                 // this one returns early.
                 island->setEditingHome(true);
                 island->setHomeGallery(true);
             },
         // While the grid is edited a click opens nothing, and there is nothing to say.
         .openCalendarApp = [island] { return island->editingHome() || CalendarApp::open(); },
         .setBrowseOffset = [calendar = m_calendar](int offset) { calendar->setBrowseOffset(offset); },
         .openLink =
             [island](const std::string& link) {
                 if (island->editingHome()) return;
                 // webLink() gives a URL or nothing, and without one the click has no effect. Only
                 // the converted URL reaches the desktop, never the raw string.
                 if (const auto url = webLink(link)) QDesktopServices::openUrl(*url);
             }},
        m_now, AppLocale::current(), this);
    // Everything the card shows of the calendar is read in one go, so the events and the browsed
    // day belong together. The browse offset goes round in a circle: the card sets it on the
    // service through its callback and gets it back from here.
    const auto calendarCard = [card = m_calendarCard, calendar = m_calendar] {
        card->setCalendar(calendar->access() == EventAccess::granted, calendar->ahead(), calendar->browsed(),
                          calendar->browseOffset(), calendar->colors());
    };
    calendarCard();
    connect(m_calendar, &CalendarService::changed, m_calendarCard, calendarCard);
    connect(island, &IslandModel::expandedChanged, m_calendarCard, &CalendarCardModel::setOpen);
    // The calendar card takes only the reminders from dated(), whereas the day summary card is
    // given the grouped ones from sections().
    m_calendarCard->setReminders(m_reminders->dated());
    connect(m_reminders, &RemindersService::changed, m_calendarCard,
            [card = m_calendarCard, reminders = m_reminders] { card->setReminders(reminders->dated()); });
    m_remindersCard = new RemindersCardModel(*m_reminders, m_preferences, AppLocale::current(), this);
    m_reminderField = new ReminderQuickFieldModel(
        {.reminders = *m_reminders,
         .scheduler = *m_scheduler,
         .clock = m_now,
         .locale = AppLocale::current(),
         .requestKeyboard = [island](bool wanted) { island->requestKeyboard(wanted); },
         .close = [island] { island->closeFromPage(); }},
        this);
    // The feature is switched on among the modules.
    m_weatherCard = new WeatherCardModel(
        {.weather = *m_weather,
         .clock = m_now,
         .locale = AppLocale::current(),
         .open =
             [this, island] {
                 if (!island->editingHome())
                     openPreferencesSection(qtext(PreferencesView::rawValue(PreferencesView::Section::modules)));
             }},
        this);
}

// Builds the music card with its two helpers, the output chip and the lyrics. Those two models get
// the card as their parent and go when it goes, while the output and lyrics services belong to the
// graph.
void ServiceGraph::makeMusicCard()
{
    IslandModel* island = m_island.get();
    m_musicCard = new MusicCardModel(*m_media, this);
    m_musicCard->setShown(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_musicCard, &MusicCardModel::setShown);
    // The outputs are followed only while the island, and so the card's chip, can be seen.
    m_outputs = new AudioOutputService(this);
    // Set once by hand because the island may already be open when the card is made;
    // expandedChanged would then stay silent until it closes.
    m_outputs->setWatched(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_outputs, &AudioOutputService::setWatched);
    m_musicCard->setOutputs(new OutputChipModel(*m_outputs, m_musicCard));
    m_musicCard->setAudio(m_audio, m_outputs);
    // The lyrics are stored in a directory derived from the application's data folder, and
    // requests to LRCLIB carry a user agent made of the application's version and source address.
    m_lyrics = new LyricsService(
        {.defaults = m_preferences,
         .scheduler = *m_scheduler,
         .now = m_now,
         .directory = FileLyricsStore::defaultDirectory(m_folders.dataFolder()),
         .userAgent = LRCLibAPI::userAgent(DiagnosticsCollector::appVersion(), Support::sourceURL())},
        this);
    auto* const lyrics = new LyricsModel(*m_lyrics, *m_media, m_musicCard);
    m_musicCard->setLyrics(lyrics);
    // Switching lyrics on or off in the preferences reaches the model through this route. Unlike a
    // Qt connection it has no receiver that would end it, so the lyrics model has to live as long
    // as the route may call it.
    m_preferenceRoute.on({std::string(LyricsPreference::enabledKey)}, [lyrics] { lyrics->follow(); });
}

void ServiceGraph::makeSystemCards()
{
    IslandModel* island = m_island.get();
    // The three readers share one set of counters. Each lambda holds its own shared pointer, so
    // the counters live until the last reader is gone, without a member in the graph.
    const auto counters = std::make_shared<SystemCounters>();
    // The Bluetooth switch is passed as a question, not as a value: each call looks at the
    // island's current modules, so turning the module on or off needs no new card. Accessories are
    // read over the system bus.
    m_systemCard = new SystemCardModel(
        {.scheduler = *m_scheduler,
         .readers = {.ticks = [counters] { return counters->ticks(); },
                     .memory = [counters] { return counters->memoryPercent(); },
                     .disk = [counters] { return counters->diskPercent(); }},
         .bluetoothEnabled = [island] { return island->modules().isEnabled(AppModule::bluetooth); },
         .readAccessories = [] { return AccessoryBatteryService::read(QDBusConnection::systemBus()); }},
        this);
    m_systemCard->setOpen(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_systemCard, &SystemCardModel::setOpen);
    makeStackCard();
    m_awakeCard = new AwakeCardModel(*m_stayAwake, *m_scheduler, this);
    m_awakeCard->setOpen(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_awakeCard, &AwakeCardModel::setOpen);
}

// Builds the chain that carries the quick note to Gnote, from its far end: the writer, then the
// mirror that calls it, then the card that calls the mirror. Each lambda captures the object made
// before it, which fixes this order.
NoteCardModel* ServiceGraph::makeNoteCard()
{
    IslandModel* island = m_island.get();
    auto* gnote = GnoteNotes::onDesktop(*m_scheduler, this);
    // The mirror never talks to Gnote directly. It hands over the text, an optional note id and a
    // completion callback, which is moved along so that the writer can report the result later.
    auto* mirror = m_notesMirror = new NotesMirrorService(
        {.defaults = m_preferences,
         .scheduler = *m_scheduler,
         .clock = m_now,
         .note = QuickNoteStore::note(m_folders),
         .run = [gnote](const std::string& text, const std::optional<std::string>& noteID,
                        std::function<void(NotesRunResult)> done) { gnote->write(text, noteID, std::move(done)); },
         .installed = [gnote](std::function<void(bool)> done) { gnote->installed(std::move(done)); }},
        this);
    // The card and the mirror each get a store built from the same folders, so both refer to the
    // same note. Text that was saved goes to the mirror's schedule(), and the text at the moment
    // of leaving goes to flush().
    auto* noteCard = m_noteCard = new NoteCardModel(
        {.store = QuickNoteStore::note(m_folders),
         .scheduler = *m_scheduler,
         .calendar = *m_calendar,
         .clock = m_now,
         .locale = AppLocale::current(),
         .requestKeyboard = [island](bool wanted) { island->requestKeyboard(wanted); },
         .close = [island] { island->closeFromPage(); },
         .saved = [mirror](const std::string& text) { mirror->schedule(text); },
         .left = [mirror](const std::string& text) { mirror->flush(text); }},
        this);
    connect(m_calendar, &CalendarService::changed, noteCard, &NoteCardModel::accessChanged);
    // The note link and other editors write the note while the card is open: the card takes their text at once.
    auto* noteFolder = new InotifyFolderWatch(InotifyFolderWatch::Changes::all, noteCard);
    // The folder is created before the watch because inotify can only watch a path that exists;
    // mode 0700 keeps it to its owner. The folder is watched and not the note itself, since many
    // editors save by renaming a new file over the old one, and a watch on the file would stay
    // with the old one. The watch is a child of the card and ends with it.
    createFolder(m_folders.dataFolder(), 0700);
    noteFolder->watch(m_folders.dataFolder());
    connect(noteFolder, &FolderWatch::changed, noteCard, &NoteCardModel::folderChanged);
    return noteCard;
}

// The card is returned and not kept in a member, as only makeCards() needs it, to pass it to Home;
// the graph is its parent. The object that reveals files is moved into the callback and lives
// there.
DownloadsCardModel* ServiceGraph::makeDownloadsCard()
{
    IslandModel* island = m_island.get();
    auto* downloadsCard = new DownloadsCardModel(
        {.service = *m_downloads,
         .scheduler = *m_scheduler,
         .now = m_now,
         .locale = AppLocale::current(),
         .reveal = [reveal = FileReveal::onDesktop()](const std::string& path) { reveal.reveal(path); }},
        this);
    downloadsCard->setOpen(island->expanded());
    connect(island, &IslandModel::expandedChanged, downloadsCard, &DownloadsCardModel::setOpen);
    return downloadsCard;
}

// Gathers three sources for the summary: events ahead, reminders and agent sessions. They are all
// seeded before the card is opened at the end, so it has its material by then. m_insight is
// dereferenced here and must not be null.
DaySummaryCardModel* ServiceGraph::makeDaySummaryCard()
{
    IslandModel* island = m_island.get();
    auto* daySummaryCard = new DaySummaryCardModel(
        {.insight = *m_insight, .now = m_now, .locale = AppLocale::current()}, this);
    const auto dayEvents = [card = daySummaryCard, calendar = m_calendar] { card->setEvents(calendar->ahead()); };
    dayEvents();
    connect(m_calendar, &CalendarService::changed, daySummaryCard, dayEvents);
    daySummaryCard->setReminders(m_reminders->sections());
    connect(m_reminders, &RemindersService::changed, daySummaryCard,
            [card = daySummaryCard, reminders = m_reminders] { card->setReminders(reminders->sections()); });
    daySummaryCard->setSessions(m_sessions->sessions());
    connect(m_sessions, &SessionsService::sessionsChanged, daySummaryCard, &DaySummaryCardModel::setSessions);
    // A summary is written only for a Home the user sees, not while its grid is being edited.
    const auto dayOpen = [card = daySummaryCard, island] {
        // With the island expanded, starting to edit turns this to false and finishing turns it
        // back to true, without the island closing in between. Hence the connection to
        // editingHomeChanged as well as to expandedChanged.
        card->setOpen(island->expanded() && !island->editingHome());
    };
    dayOpen();
    connect(island, &IslandModel::expandedChanged, daySummaryCard, dayOpen);
    connect(island, &IslandModel::editingHomeChanged, daySummaryCard, dayOpen);
    return daySummaryCard;
}

// Feeds the stack card with what its choice can depend on: music, events, the timer, the time and
// its stored preference. Open and editing states are set after these, so the card is complete
// before it is told that it can be seen.
void ServiceGraph::makeStackCard()
{
    IslandModel* island = m_island.get();
    m_stackCard = new StackCardModel(m_preferences, this);
    m_preferenceRoute.on({std::string(SmartStack::key)}, [card = m_stackCard] { card->preferencesChanged(); });
    const auto music = [card = m_stackCard, media = m_media] {
        // Unlike Home's own media state, this asks for actual playback: a paused track gives
        // false. The check for a track has to come first, as the optional may be empty and must
        // not be dereferenced then.
        card->setMusicPlaying(media->nowPlaying() && media->nowPlaying()->isPlaying);
    };
    const auto events = [card = m_stackCard, calendar = m_calendar] { card->setEvents(calendar->ahead()); };
    const auto timer = [card = m_stackCard, timer = m_timer] {
        // Only the running phase counts; every other phase of the countdown gives false.
        card->setTimerRunning(timer->timer().state.phase == CountdownTimer::Phase::running);
    };
    music();
    events();
    timer();
    connect(m_media, &MediaService::nowPlayingChanged, m_stackCard, music);
    connect(m_calendar, &CalendarService::changed, m_stackCard, events);
    connect(m_timer, &TimerService::timerChanged, m_stackCard, timer);
    // The Home page's clock: an event entering its hour turns the stack within one of its steps.
    m_stackCard->setNow(m_home->now());
    // This is Home's general signal, so the time is also handed over when something other than the
    // clock has changed; the card may then get the same time twice.
    connect(m_home, &HomeModel::changed, m_stackCard,
            [card = m_stackCard, home = m_home] { card->setNow(home->now()); });
    m_stackCard->setOpen(island->expanded());
    m_stackCard->setEditing(island->editingHome());
    connect(island, &IslandModel::expandedChanged, m_stackCard, &StackCardModel::setOpen);
    connect(island, &IslandModel::editingHomeChanged, m_stackCard, &StackCardModel::setEditing);
}

// Makes the login item on the first call and returns the same object afterwards. onboarding()
// calls it too, so whichever caller comes first creates it.
LoginItemService& ServiceGraph::loginItem()
{
    if (m_loginItem) return *m_loginItem;
    // Qt knows this path only once the application object exists, so the first call must not come
    // earlier.
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    // The autostart folder is formed from the configuration folder: /home/user/.config gives
    // /home/user/.config/autostart. The entry and the service receive the same executable path.
    m_loginItem = make<LoginItemService>(
        m_preferences, AutostartEntry(m_folders.configHome() + "/autostart", executable), executable, m_folders.home);
    return *m_loginItem;
}

// Built on first use, together with the player automation and, if it is not there yet, the login
// item. The model is given a reference to the player automation, which is why that has to be
// created first and kept in a member.
OnboardingModel& ServiceGraph::onboarding()
{
    if (m_onboarding) return *m_onboarding;
    m_players = std::make_unique<MprisPlayerAutomation>();
    LoginItemService* const login = &loginItem();
    // The model sees the login item only through these three callbacks. They hold a pointer to the
    // service owned by the graph, so copying or moving the struct is harmless.
    OnboardingModel::LoginItem onboardingLogin{
        .state = [login] { return login->state(); },
        .refresh = [login] { login->refresh(); },
        .set = [login](bool on) { login->set(on); },
    };
    m_onboarding = make<OnboardingModel>(OnboardingModel::Context{
        .calendar = *m_calendar,
        .claudeHooks = *m_claudeHooks,
        .defaults = m_preferences,
        .folders = m_folders,
        .scheduler = *m_scheduler,
        .players = *m_players,
        .loginItem = std::move(onboardingLogin),
    });
    return *m_onboarding;
}

// openModules counts only on the call that creates the card; later calls return the existing card
// and drop their argument. Creating it also calls onboarding(), so a single first request can
// bring up the onboarding model, the player automation and the login item as well.
FirstOpenCardModel& ServiceGraph::firstOpenCard(std::function<void()> openModules)
{
    if (m_firstOpenCard) return *m_firstOpenCard;
    m_firstOpenCard = make<FirstOpenCardModel>(FirstOpenCardModel::Context{
        .island = *m_island,
        .onboarding = onboarding(),
        .calendar = *m_calendar,
        .claudeHooks = *m_claudeHooks,
        .defaults = m_preferences,
        .model = m_onDeviceModel.get(),
        .openModules = std::move(openModules),
        .hotkeys = *m_hotkeys,
        // The hotkeys are chosen on Geral.
        .openKeys = [this] { openPreferencesSection(QStringLiteral("general")); },
    });
    return *m_firstOpenCard;
}

}  // namespace skerrow
