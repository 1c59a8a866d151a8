/*
 * Keeps one inotify watch per folder and merges their signals into one delayed call: each change
 * drops the pending call and schedules a new one. With a quiet time of 2, changes at 0 and 1.5 are
 * told once, at 3.5.
 */
#include "Skerrow/Platform/FolderSetWatch.h"

namespace skerrow {

FolderSetWatch::FolderSetWatch(Scheduling& scheduler, double quiet, std::function<void()> settled)
    : m_scheduler(scheduler), m_quiet(quiet), m_settled(std::move(settled))
{
}

FolderSetWatch::~FolderSetWatch() { cancel(); }

void FolderSetWatch::follow(const std::vector<std::string>& folders)
{
    // Order counts: the same folders in another order are watched anew.
    if (folders == m_followed) return;
    m_followed = folders;
    m_watches.clear();
    for (const std::string& path : folders) {
        auto watch = std::make_unique<InotifyFolderWatch>();
        if (watch->watch(path)) continue;
        QObject::connect(watch.get(), &FolderWatch::changed, watch.get(), [this] { changed(); });
        m_watches.push_back(std::move(watch));
    }
}

void FolderSetWatch::cancel()
{
    if (m_pending) m_pending();
    m_pending = nullptr;
}

void FolderSetWatch::changed()
{
    cancel();
    m_pending = m_scheduler.schedule(m_quiet, m_alive.guard([this] {
        m_pending = nullptr;
        m_settled();
    }));
}

}  // namespace skerrow
