/*
 * Drives one thread round `poll`: a round of the loop handles descriptor readiness first, then the
 * work posted so far, then the timers that have come due. Other threads hand over work and timers
 * under the lock and then write to an eventfd, which breaks the poll so the loop looks at its
 * queues again. Watches take no lock, as they belong to the queue's thread. Shutdown raises a flag
 * under the same lock, and the thread releases what is left on its way out.
 */
#include "SkerrowKit/Paired/SerialQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cassert>
#include <future>
#include <stdexcept>

namespace skerrow {

SerialQueue::SerialQueue(std::string label) : m_label(std::move(label))
{
    // Non-blocking, so that the draining read in `loop` ends once the counter is empty instead of
    // hanging the thread.
    m_wakeFD = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFD < 0) throw std::runtime_error("eventfd");
}

std::shared_ptr<SerialQueue> SerialQueue::make(std::string label)
{
    std::shared_ptr<SerialQueue> queue(new SerialQueue(std::move(label)));
    queue->m_thread = std::thread([self = queue] { self->run(); });
    return queue;
}

void SerialQueue::shutdown()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    wake();
    if (!m_thread.joinable()) return;
    // A thread cannot join itself, so a shutdown from the queue's own work lets go of the thread
    // instead.
    if (isCurrent()) m_thread.detach();
    else m_thread.join();
}

SerialQueue::~SerialQueue()
{
    // The last reference may be the one held by the thread's own lambda, so joining here could be
    // a self-join; destroying a joinable `std::thread` would terminate the program.
    if (m_thread.joinable()) m_thread.detach();
    ::close(m_wakeFD);
}

void SerialQueue::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(m_wakeFD, &one, sizeof one);
}

void SerialQueue::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_lock);
        if (m_stopping) return;
        m_posted.push_back(std::move(work));
    }
    wake();
}

void SerialQueue::sync(const std::function<void()>& work)
{
    assert(!isCurrent() && "sync from the queue itself would wait for ever");
    std::promise<void> done;
    auto future = done.get_future();
    {
        std::lock_guard lock(m_lock);
        if (m_stopping) return;
        m_posted.push_back([&] {
            work();
            done.set_value();
        });
    }
    wake();
    future.wait();
}

SerialQueue::TimerID SerialQueue::schedule(double seconds, std::function<void()> work)
{
    const auto at = Clock::now() +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    TimerID id;
    {
        std::lock_guard lock(m_lock);
        id = m_nextTimer++;
        m_timers.emplace(id, Timer{at, std::move(work)});
        m_due.emplace(at, id);
    }
    wake();
    return id;
}

void SerialQueue::cancel(TimerID timer)
{
    std::lock_guard lock(m_lock);
    // The entry in `m_due` stays behind; `loop` drops it when it reaches the front and finds no
    // timer with its id.
    m_timers.erase(timer);
}

void SerialQueue::watch(int fd, short events, std::function<void(short)> ready)
{
    m_watches[fd] = Watch{events, std::move(ready)};
}

void SerialQueue::setEvents(int fd, short events)
{
    const auto it = m_watches.find(fd);
    if (it != m_watches.end()) it->second.events = events;
}

void SerialQueue::unwatch(int fd) { m_watches.erase(fd); }

void SerialQueue::run()
{
    loop();
    // Watches and timers hold connections; they go with the thread, without running.
    std::map<int, Watch> watches;
    // Swapped into locals so that the callbacks are destroyed after the lock is released: a
    // destructor that calls `cancel` or `post` would otherwise lock `m_lock` twice.
    watches.swap(m_watches);
    std::map<TimerID, Timer> timers;
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m_lock);
        timers.swap(m_timers);
        posted.swap(m_posted);
        m_due.clear();
    }
}

void SerialQueue::loop()
{
    std::vector<pollfd> fds;
    for (;;) {
        int timeout = -1;
        {
            std::lock_guard lock(m_lock);
            if (m_stopping) return;
            while (!m_due.empty() && !m_timers.contains(m_due.begin()->second)) m_due.erase(m_due.begin());
            if (!m_posted.empty()) timeout = 0;
            else if (!m_due.empty()) {
                // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and spin
                // until the timer is due.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_due.begin()->first - Clock::now());
                // A timer 90 seconds away takes two polls, one of 60 seconds that finds nothing
                // due and one of about 30.
                timeout = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(wait.count(), 60000)));
            }
        }
        fds.clear();
        fds.push_back({m_wakeFD, POLLIN, 0});
        for (const auto& [fd, w] : m_watches) fds.push_back({fd, w.events, 0});
        ::poll(fds.data(), fds.size(), timeout);
        if (fds[0].revents) {
            std::uint64_t count;
            // Drained before `m_posted` is taken, so a post arriving after the swap leaves the
            // eventfd readable and the next poll returns at once.
            while (::read(m_wakeFD, &count, sizeof count) > 0) {}
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // A callback may have unwatched this or another descriptor (and a new one may reuse the number).
            const auto it = m_watches.find(fds[i].fd);
            if (it == m_watches.end()) continue;
            // Copied, because the callback may unwatch its own descriptor and so destroy the
            // stored function while it runs.
            auto ready = it->second.ready;
            ready(fds[i].revents);
        }
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard lock(m_lock);
            posted.swap(m_posted);
        }
        for (auto& work : posted) work();
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(m_lock);
                if (m_stopping) return;
                while (!m_due.empty() && !m_timers.contains(m_due.begin()->second)) m_due.erase(m_due.begin());
                if (m_due.empty() || m_due.begin()->first > Clock::now()) break;
                const auto id = m_due.begin()->second;
                m_due.erase(m_due.begin());
                // Taken out and erased before it runs, so the callback can schedule or cancel
                // freely without the lock held.
                work = std::move(m_timers[id].work);
                m_timers.erase(id);
            }
            work();
        }
    }
}

}  // namespace skerrow
