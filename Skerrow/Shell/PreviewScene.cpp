/*
 * Fills a preview of the island with demo content. The constructor builds the home model and its
 * cards with actions that do nothing, then waits for the preview to come on screen. Each time it
 * does, install adds the media service and music card if they are not there yet, renews the demo
 * data and hands the home model to the preview. The user's preferences still matter, since they
 * decide which widgets are refused.
 */
#include "Skerrow/Shell/PreviewScene.h"

#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/PlayerScripting.h"
#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Config/DemoScene.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

#include <utility>

namespace skerrow {
namespace {

/// No player at all: the preview's media service is never started, and its track is the scene's.
class NoPlayers : public PlayerScripting {
public:
    // Each request is answered within the call itself, so a caller waiting for done is never left
    // hanging.
    void running(std::function<void(std::set<MediaSource>)> done) override { done({}); }
    void read(MediaSource, Done done) override { done(notRunning()); }
    void command(MediaSource, const MediaCommand&, Done done) override { done(notRunning()); }
    void cover(MediaSource, Done done) override { done(notRunning()); }
    void upNext(MediaSource, Done done) override { done(notRunning()); }
    void processID(MediaSource, std::function<void(std::optional<std::int64_t>)> done) override { done({}); }

private:
    static ScriptResult notRunning() { return ScriptResult::failure(-600); }
};

}  // namespace

/// The media service the scene's music card shows, fed by no player.
struct PreviewScene::Media {
    // The order of these members matters: covers is built from web, and service from players and
    // covers. Members are destroyed in reverse, so the service goes before what it refers to.
    NoPlayers players;
    WebSession web{CoverDownload::webConfiguration()};
    CoverDownload covers;
    MediaService service;

    Media(Scheduling& scheduler, std::function<Date()> now)
        : covers(web, scheduler), service({players, covers, scheduler, std::move(now)})
    {
    }
};

// The clock is moved out of the context into m_now, and the models take it from there. m_now
// therefore has to be declared ahead of them in the class.
PreviewScene::PreviewScene(Context context, QObject* parent)
    : QObject(parent),
      m_preview(context.preview),
      m_preferences(context.defaults),
      m_scheduler(context.scheduler),
      m_now(std::move(context.now)),
      m_english(DemoScene::isEnglish(context.language.toStdString())),
      m_home(new HomeModel(context.defaults, context.scheduler, m_now, this)),
      // Nothing in the preview reacts to the pointer.
      m_agents(new AgentsCardModel([] {}, this)),
      m_usage(new UsageCardModel([] {}, this)),
      m_calendar(new CalendarCardModel({.allow = [] {},
                                        .openGallery = [] {},
                                        .openCalendarApp = [] { return true; },
                                        .setBrowseOffset = [](int) {},
                                        .openLink = [](const std::string&) {}},
                                       m_now, AppLocale::current(), this))
{
    // There is no music card yet; install hands the cards over again once it has made one.
    m_home->setCards({.approval = nullptr, .agents = m_agents, .usage = m_usage, .calendar = m_calendar});
    connect(&m_preview, &IslandPreviewModel::cameOnScreen, this, &PreviewScene::install);
}

// Left to QObject, the music card would be deleted as a child after the members, m_media among
// them, were already gone. Deleting it here by hand turns that order round.
PreviewScene::~PreviewScene()
{
    // The card goes before the service it reads.
    delete std::exchange(m_music, nullptr);
}

void PreviewScene::install()
{
    // Read once, so that events, sessions and plan usage are all laid out around the same moment.
    const Date now = m_now();
    const NowPlaying track = DemoScene::track(m_english);
    // Made at the first showing and kept. Later showings reuse both objects, so the card's
    // reference to the service stays good.
    if (!m_media) {
        m_media = std::make_unique<Media>(m_scheduler, m_now);
        m_music = new MusicCardModel(m_media->service, this);
        m_music->setShown(true);
        m_home->setCards(
            {.approval = nullptr, .agents = m_agents, .usage = m_usage, .music = m_music, .calendar = m_calendar});
    }
    // Outside the block above, so the track is set again at each showing, not just the first.
    m_media->service.showScene(track);
    m_home->setPendingPermissions({});
    m_home->setMedia(true, false);
    const std::vector<CalendarEvent> events = DemoScene::events(now, Calendar::current(), m_english);
    m_home->setCalendar(true, events);
    // Takes the same events as the home model, so the two cannot show different days.
    m_calendar->setCalendar(true, events, {}, 0, {});
    // Home follows the user's modules, as the island does.
    const ModuleSet modules(m_preferences);
    // Collects the widgets the modules do not allow: if they allow all but one, the set holds that
    // one. It is built anew each time, so a module switched back on is no longer refused at the
    // next showing.
    std::set<HomeWidget> refused;
    for (const HomeWidget widget : HomeWidgetInfo::allCases) {
        if (!modules.allows(widget)) refused.insert(widget);
    }
    m_home->setRefused(std::move(refused));
    m_agents->setSessions(DemoScene::sessions(now, m_english));
    m_usage->setPlan(DemoScene::planUsage(now));
    // Comes last, when the home model is already filled. The map's title, artist and playing flag
    // come from the same track the media service was given.
    m_preview.setScene(m_home, QVariantMap{{QStringLiteral("title"), QString::fromStdString(track.title)},
                                           {QStringLiteral("artist"), QString::fromStdString(track.artist)},
                                           {QStringLiteral("playing"), track.isPlaying}});
}

}  // namespace skerrow
