#pragma once

#include "SkerrowKit/Paired/Bytes.h"
#include "SkerrowKit/Paired/FrameBuffer.h"

#include <functional>
#include <memory>

namespace skerrow {

class SerialQueue;

/// One TCP connection carrying length-prefixed frames, confined to its owner's queue: every callback runs
/// there, and `send` and `close` are called only from there. While started, the queue keeps it alive.
class FramedConnection : public std::enable_shared_from_this<FramedConnection> {
public:
    /// Takes the non-blocking socket; `connecting` for one whose connect has not finished yet.
    static std::shared_ptr<FramedConnection> make(int fd, SerialQueue& queue, bool connecting);
    ~FramedConnection();
    FramedConnection(const FramedConnection&) = delete;
    FramedConnection& operator=(const FramedConnection&) = delete;

    /// Begins receiving; `onReady` runs once the connection is up (at once for an accepted one). A connect that
    /// has not finished after `connectTimeout` seconds closes.
    void start(std::function<void()> onReady = {}, double connectTimeout = 10);
    /// Frames and sends one payload; an oversized one closes instead. With `thenClose` the connection closes
    /// once every byte is written.
    void send(const Bytes& payload, bool thenClose = false);
    /// Idempotent; reports the close once through `onClose`.
    void close();
    /// `close()` on the queue, from any thread.
    void closeOnQueue();
    /// Handles at once what the socket already holds (frames, or the peer's close), so that another
    /// connection's events handled earlier in the same round do not overtake it. Only on the queue.
    void catchUp();

    bool closed() const { return m_closed; }
    SerialQueue& queue() { return m_queue; }

    std::function<void(const Bytes&)> onFrame;
    std::function<void()> onClose;

private:
    FramedConnection(int fd, SerialQueue& queue, bool connecting) : m_fd(fd), m_queue(queue), m_connecting(connecting)
    {
    }
    void ready(short revents);
    void receive();
    void flush();
    void updateEvents();

    int m_fd;
    SerialQueue& m_queue;
    bool m_connecting;
    bool m_started = false;
    bool m_closed = false;
    bool m_closeAfterSend = false;
    FrameBuffer m_buffer;
    Bytes m_out;
    std::function<void()> m_onReady;
    std::uint64_t m_connectTimer = 0;
};

}  // namespace skerrow
