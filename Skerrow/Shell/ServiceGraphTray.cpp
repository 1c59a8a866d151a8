#include "Skerrow/Features/Screenshots/ScreenshotService.h"
#include "Skerrow/Features/Tray/TrayPageModel.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Features/Tray/VisionActions.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/FileDialogs.h"
#include "Skerrow/Platform/FileReveal.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Shell/ServiceGraph.h"

#include <QDesktopServices>
#include <QUrl>

namespace skerrow {
namespace {

FileRequest trayRequest(TrayPageModel::Panel panel, const std::string& prompt)
{
    switch (panel) {
    case TrayPageModel::Panel::folder: return {.kind = FileRequest::Kind::folder, .acceptLabel = prompt};
    case TrayPageModel::Panel::files:
        return {.kind = FileRequest::Kind::files, .multiple = true, .acceptLabel = prompt};
    case TrayPageModel::Panel::filesAndFolders: break;
    }
    return {.kind = FileRequest::Kind::filesAndFolders, .multiple = true, .acceptLabel = prompt};
}

}  // namespace

void ServiceGraph::makeTrayPage()
{
    IslandModel* const island = m_island.get();
    m_trayPage = new TrayPageModel(
        TrayPageModel::Context{
            .service = *m_tray,
            .scheduler = *m_scheduler,
            .choose =
                [dialogs = m_dialogs.get()](TrayPageModel::Panel panel, const std::string& prompt,
                                            std::function<void(std::vector<std::string>)> done) {
                    dialogs->choose(trayRequest(panel, prompt), std::move(done));
                },
            .drop =
                [island](const std::vector<std::string>& paths) {
                    QList<QUrl> urls;
                    for (const auto& path : paths) urls << QUrl::fromLocalFile(qtext(path));
                    island->drop(urls);
                },
            .reveal = [reveal = FileReveal::onDesktop()](const std::string& path) { reveal.reveal(path); },
            .open = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(qtext(path))); },
            .cutoutAvailable = &VisionActions::cutoutAvailable,
        },
        this);
    island->pages()->setTray(m_trayPage);
    // The tab's strip of recent screenshots follows the screenshot watch.
    const auto prints = [this] { m_trayPage->setRecentPrints(m_screenshots->recent()); };
    connect(m_screenshots, &ScreenshotService::recentChanged, m_trayPage, prints);
    prints();
    // The files are looked up again only while the tab is seen.
    const auto follow = [this, island] {
        m_trayPage->setShown(island->expanded() && island->tab() == IslandTab::tray);
    };
    connect(island, &IslandModel::expandedChanged, m_trayPage, follow);
    connect(island, &IslandModel::tabChanged, m_trayPage, follow);
    follow();
    // An action chosen in a menu that reached past the island leaves the pointer outside it: the island stays
    // open on the work and its notice, so the result (or its error) is seen.
    const auto holdWhileWorking = [this, island] {
        if (!m_tray->busy() && !m_tray->notice()) m_trayWorkHold.reset();
        else if (!m_trayWorkHold) m_trayWorkHold = island->keepOpen();
    };
    connect(m_tray, &TrayService::busyChanged, this, holdWhileWorking);
    connect(m_tray, &TrayService::noticeChanged, this, holdWhileWorking);
    // Closed all the same (a key, a click outside): the hold goes with it.
    connect(island, &IslandModel::expandedChanged, this, [this](bool expanded) {
        if (!expanded) m_trayWorkHold.reset();
    });
}

}  // namespace skerrow
