#include "Skerrow/Features/Screenshots/ScreenshotService.h"
#include "Skerrow/Features/Tray/TrayPageModel.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Features/Tray/VisionActions.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/FileReveal.h"
#include "Skerrow/Platform/FileSharing.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Shell/ServiceGraph.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace skerrow {
namespace {

/// The desktop's file picker, run modally through the island so that it neither closes on it nor stays pinned.
std::optional<std::vector<std::string>> choose(IslandModel& island, TrayPageModel::Panel panel,
                                               const std::string& prompt)
{
    QFileDialog dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (panel) {
    case TrayPageModel::Panel::folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case TrayPageModel::Panel::files: dialog.setFileMode(QFileDialog::ExistingFiles); break;
    case TrayPageModel::Panel::filesAndFolders:
        // Qt's picker takes files or a folder in one selection this way.
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setOption(QFileDialog::DontResolveSymlinks);
        break;
    }
    if (!prompt.empty()) dialog.setLabelText(QFileDialog::Accept, qtext(prompt));
    const int response = island.presentPanel([&dialog] {
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        return dialog.exec();
    });
    if (response != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
    return chosen;
}

}  // namespace

void ServiceGraph::makeTrayPage()
{
    IslandModel* const island = m_island.get();
    m_trayPage = new TrayPageModel(
        TrayPageModel::Context{
            .service = *m_tray,
            .scheduler = *m_scheduler,
            .choose = [island](TrayPageModel::Panel panel,
                               const std::string& prompt) { return choose(*island, panel, prompt); },
            .drop =
                [island](const std::vector<std::string>& paths) {
                    QList<QUrl> urls;
                    for (const auto& path : paths) urls << QUrl::fromLocalFile(qtext(path));
                    island->drop(urls);
                },
            .reveal = [reveal = FileReveal::onDesktop()](const std::string& path) { reveal.reveal(path); },
            .open = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(qtext(path))); },
            .airDropAvailable = &FileSharing::airDropAvailable,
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
}

}  // namespace skerrow
