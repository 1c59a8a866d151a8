#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace skerrow {

/// One thread that runs posted work, timers and socket readiness in order: everything of one host or one
/// viewer happens on it, so their state needs no lock.
class SerialQueue : public std::enable_shared_from_this<SerialQueue> {
public:
    using Clock = std::chrono::steady_clock;
    using TimerID = std::uint64_t;

    /// The thread keeps the queue alive until `shutdown()`, so work running on it never loses its queue.
    static std::shared_ptr<SerialQueue> make(std::string label);
    ~SerialQueue();
    /// Stops the thread after the work it runs now; work still queued is dropped. From the queue itself it
    /// returns at once and the thread ends by itself.
    void shutdown();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return m_label; }
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

    void post(std::function<void()> work);
    /// Runs the work on the queue and waits for it; never call it from the queue itself.
    void sync(const std::function<void()>& work);
    TimerID schedule(double seconds, std::function<void()> work);
    /// Safe from any thread; a timer already running is not stopped.
    void cancel(TimerID timer);

    /// Calls `ready` on the queue with poll's revents while the descriptor is watched. Only on the queue.
    void watch(int fd, short events, std::function<void(short)> ready);
    void setEvents(int fd, short events);
    void unwatch(int fd);

private:
    explicit SerialQueue(std::string label);
    void run();
    void loop();
    void wake();

    struct Watch {
        short events;
        std::function<void(short)> ready;
    };
    struct Timer {
        Clock::time_point at;
        std::function<void()> work;
    };

    std::string m_label;
    std::mutex m_lock;
    std::vector<std::function<void()>> m_posted;
    std::multimap<Clock::time_point, TimerID> m_due;
    std::map<TimerID, Timer> m_timers;
    TimerID m_nextTimer = 1;
    bool m_stopping = false;
    // Touched only on the queue.
    std::map<int, Watch> m_watches;
    int m_wakeFD = -1;
    std::thread m_thread;
};

}  // namespace skerrow
