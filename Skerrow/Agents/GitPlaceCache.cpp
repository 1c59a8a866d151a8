/*
 * Answers at once with the kept git place of a folder, while a pool thread reads a missing or old
 * one and posts it back to keep on the object's thread, so the maps need no lock.
 */
#include "Skerrow/Agents/GitPlaceCache.h"

#include <utility>

namespace skerrow {

GitPlaceCache::GitPlaceCache(std::function<Date()> clock, QObject* parent) : QObject(parent), m_clock(std::move(clock))
{
}

GitPlaceCache::~GitPlaceCache() { m_work.waitForDone(); }

std::optional<GitPlace> GitPlaceCache::place(const std::string& cwd, Date now)
{
    const auto kept = m_places.find(cwd);
    const bool stale = kept == m_places.end() || now - kept->second.at >= lifetime;
    // The insert fails while a read of this folder is under way, so repeated calls queue only one.
    if (stale && !cwd.empty() && m_reading.insert(cwd).second) {
        m_work.start([this, cwd] {
            std::optional<GitPlace> place = GitPlace::read(cwd);
            QMetaObject::invokeMethod(
                this, [this, cwd, place = std::move(place)] { keep(cwd, place); }, Qt::QueuedConnection);
        });
    }
    if (kept == m_places.end()) return std::nullopt;
    return kept->second.place;
}

void GitPlaceCache::keepOnly(const std::set<std::string>& folders)
{
    std::erase_if(m_places, [&folders](const auto& entry) { return !folders.count(entry.first); });
}

void GitPlaceCache::keep(const std::string& cwd, std::optional<GitPlace> place)
{
    m_reading.erase(cwd);
    auto& entry = m_places[cwd];
    // A first read that finds nothing equals the new entry's empty place and sends no signal.
    const bool changed = entry.place != place;
    entry = {std::move(place), m_clock()};
    if (changed) emit this->changed();
}

}  // namespace skerrow
