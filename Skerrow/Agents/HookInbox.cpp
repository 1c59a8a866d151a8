/*
 * Queues arrivals with their sizes under one lock, and keeps a wake flag so that a run of puts
 * asks for a single wake until turnEnds finds the queue empty.
 */
#include "Skerrow/Agents/HookInbox.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(inboxLog, "com.vardel.brimlet.hooks")
}  // namespace

bool HookInbox::put(Arrival arrival, std::size_t bytes)
{
    std::lock_guard lock(m_lock);
    m_arrivals.emplace_back(std::move(arrival), bytes);
    m_bytes += bytes;
    if (!m_toldFull && (m_arrivals.size() >= maxItems || m_bytes >= maxBytes)) {
        m_toldFull = true;
        qCWarning(inboxLog, "Brimlet: %zu eventos (%zu KiB) esperam o app; o canal dos hooks espera para aceitar mais",
                  m_arrivals.size(), m_bytes >> 10);
    }
    // The first put returns true and later ones false, until turnEnds clears the flag.
    return !std::exchange(m_wakeDue, true);
}

std::vector<HookInbox::Arrival> HookInbox::take(std::size_t count)
{
    std::lock_guard lock(m_lock);
    std::vector<Arrival> taken;
    taken.reserve(std::min(count, m_arrivals.size()));
    while (taken.size() < count && !m_arrivals.empty()) {
        auto& [arrival, bytes] = m_arrivals.front();
        taken.push_back(std::move(arrival));
        m_bytes -= bytes;
        m_arrivals.pop_front();
    }
    // Half is 8192 arrivals and 32 MiB; waiting for both keeps an inbox hovering at its limit from
    // logging repeatedly.
    if (m_arrivals.size() <= maxItems / 2 && m_bytes <= maxBytes / 2) m_toldFull = false;
    return taken;
}

bool HookInbox::turnEnds()
{
    std::lock_guard lock(m_lock);
    // Decided under the lock put takes, so an arrival is either seen here or finds the flag
    // cleared and asks for a wake.
    m_wakeDue = !m_arrivals.empty();
    return m_wakeDue;
}

bool HookInbox::full() const
{
    std::lock_guard lock(m_lock);
    return m_arrivals.size() >= maxItems || m_bytes >= maxBytes;
}

std::size_t HookInbox::size() const
{
    std::lock_guard lock(m_lock);
    return m_arrivals.size();
}

}  // namespace skerrow
