#include "Skerrow/Shell/PreviewScene.h"

#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "SkerrowKit/Config/DemoScene.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Calendar.h"

#include <QVariantMap>

namespace skerrow {

PreviewScene::PreviewScene(Context context, QObject* parent)
    : QObject(parent),
      m_preview(context.preview),
      m_preferences(context.defaults),
      m_now(std::move(context.now)),
      m_english(DemoScene::isEnglish(context.language.toStdString())),
      m_home(new HomeModel(context.defaults, context.scheduler, m_now, this)),
      // Nothing in the preview reacts to the pointer.
      m_agents(new AgentsCardModel([] {}, this)),
      m_usage(new UsageCardModel([] {}, this))
{
    m_home->setCards({.approval = nullptr, .agents = m_agents, .usage = m_usage});
    connect(&m_preview, &IslandPreviewModel::cameOnScreen, this, &PreviewScene::install);
}

void PreviewScene::install()
{
    const Date now = m_now();
    const NowPlaying track = DemoScene::track(m_english);
    m_home->setPendingPermissions({});
    m_home->setMedia(true, false);
    m_home->setCalendar(true, DemoScene::events(now, Calendar::current(), m_english));
    // Home follows the user's modules, as the island does.
    const ModuleSet modules(m_preferences);
    std::set<HomeWidget> refused;
    for (const HomeWidget widget : HomeWidgetInfo::allCases) {
        if (!modules.allows(widget)) refused.insert(widget);
    }
    m_home->setRefused(std::move(refused));
    m_agents->setSessions(DemoScene::sessions(now, m_english));
    m_usage->setPlan(DemoScene::planUsage(now));
    m_preview.setScene(m_home, QVariantMap{{QStringLiteral("title"), QString::fromStdString(track.title)},
                                           {QStringLiteral("artist"), QString::fromStdString(track.artist)},
                                           {QStringLiteral("playing"), track.isPlaying}});
}

}  // namespace skerrow
