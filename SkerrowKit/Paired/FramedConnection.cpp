/*
 * Moves length-prefixed frames over a non-blocking socket, driven by poll events from the queue.
 * `ready` first settles a pending connect, then flushes `m_out` and reads one chunk, which
 * `m_buffer` cuts into frames for `onFrame`. `send` only appends to `m_out` and writes what the
 * socket takes; the rest waits for POLLOUT. Every failure ends in `close`, which runs `onClose`
 * once, so handlers must expect it from inside `send` too.
 */
#include "SkerrowKit/Paired/FramedConnection.h"

#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/SerialQueue.h"
#include "SkerrowKit/Paired/WireError.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace skerrow {

std::shared_ptr<FramedConnection> FramedConnection::make(int fd, SerialQueue& queue, bool connecting)
{
    return std::shared_ptr<FramedConnection>(new FramedConnection(fd, queue, connecting));
}

FramedConnection::~FramedConnection()
{
    // Reached with an open socket when the connection was dropped without `close`; `onClose` is
    // not called then.
    if (!m_closed && m_fd >= 0) ::close(m_fd);
}

void FramedConnection::start(std::function<void()> onReady, double connectTimeout)
{
    if (m_closed || m_started) return;
    m_started = true;
    m_onReady = std::move(onReady);
    // The queue's watch holds the connection until it closes, as a running platform connection would.
    auto self = shared_from_this();
    m_queue.watch(m_fd, m_connecting ? POLLOUT : POLLIN, [self](short revents) { self->ready(revents); });
    if (m_connecting) {
        std::weak_ptr<FramedConnection> weak = self;
        m_connectTimer = m_queue.schedule(connectTimeout, [weak] {
            if (auto c = weak.lock(); c && c->m_connecting) c->close();
        });
    } else if (m_onReady) {
        m_queue.post([weak = std::weak_ptr<FramedConnection>(self)] {
            if (auto c = weak.lock(); c && !c->m_closed && c->m_onReady) c->m_onReady();
        });
    }
}

void FramedConnection::updateEvents()
{
    if (m_closed) return;
    // POLLOUT is asked for only while bytes wait: an idle socket is nearly always writable and
    // would wake the queue without end.
    m_queue.setEvents(m_fd, static_cast<short>(m_connecting ? POLLOUT : (POLLIN | (m_out.empty() ? 0 : POLLOUT))));
}

void FramedConnection::ready(short revents)
{
    if (m_closed) return;
    // A handler may drop the last other reference, so this one holds the object until the method
    // returns.
    auto keep = shared_from_this();
    if (m_connecting) {
        int error = 0;
        socklen_t length = sizeof error;
        // A non-blocking connect turns writable on failure as well as on success; SO_ERROR tells
        // which.
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 ||
            (revents & (POLLERR | POLLNVAL))) {
            close();
            return;
        }
        m_connecting = false;
        m_queue.cancel(m_connectTimer);
        updateEvents();
        if (m_onReady) m_onReady();
        return;
    }
    if (revents & POLLNVAL) {
        close();
        return;
    }
    if (revents & POLLOUT) flush();
    // A hang-up still goes through `receive`, so that bytes sent before it are delivered; a later
    // read of 0 then closes.
    if (!m_closed && (revents & (POLLIN | POLLHUP | POLLERR))) receive();
}

void FramedConnection::receive()
{
    Bytes chunk(PairedWire::maxChunk);
    const auto n = ::recv(m_fd, chunk.data(), chunk.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        close();
        return;
    }
    chunk.resize(static_cast<std::size_t>(n));
    std::vector<Bytes> frames;
    try {
        frames = m_buffer.append(chunk);
    } catch (WireError) {
        close();
        return;
    }
    for (const auto& frame : frames) {
        // A handler may close the connection: the rest of the chunk is then dropped.
        if (m_closed) return;
        if (onFrame) {
            // `close` clears `onFrame`, so a handler that closes would destroy itself while
            // running; the copy outlives it.
            auto handler = onFrame;
            handler(frame);
        }
    }
}

void FramedConnection::send(const Bytes& payload, bool thenClose)
{
    if (m_closed) return;
    Bytes framed;
    try {
        framed = PairedWire::frame(payload);
    } catch (WireError) {
        close();
        return;
    }
    m_out.insert(m_out.end(), framed.begin(), framed.end());
    if (thenClose) m_closeAfterSend = true;
    // While connecting, the bytes stay in `m_out`; `ready` then asks for POLLOUT through
    // `updateEvents`.
    if (!m_connecting) flush();
}

void FramedConnection::flush()
{
    while (!m_out.empty() && !m_closed) {
        const auto n = ::send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            close();
            return;
        }
        // A send may take only part: of 100 bytes with 60 taken, 40 stay at the front for the next
        // round.
        m_out.erase(m_out.begin(), m_out.begin() + n);
    }
    if (m_closed) return;
    if (m_out.empty() && m_closeAfterSend) {
        close();
        return;
    }
    updateEvents();
}

void FramedConnection::close()
{
    if (m_closed) return;
    m_closed = true;
    auto keep = shared_from_this();
    m_queue.cancel(m_connectTimer);
    // The watch goes before the descriptor is closed, since the system may give the same number to
    // a new socket.
    if (m_started) m_queue.unwatch(m_fd);
    ::close(m_fd);
    m_fd = -1;
    onFrame = nullptr;
    m_onReady = nullptr;
    auto closed = std::move(onClose);
    onClose = nullptr;
    if (closed) closed();
}

void FramedConnection::catchUp()
{
    // A few reads reach a close queued behind a frame; a peer that keeps sending is left to the next round.
    for (int i = 0; i < 4 && m_started && !m_closed && !m_connecting; ++i) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !p.revents) return;
        ready(p.revents);
    }
}

void FramedConnection::closeOnQueue()
{
    m_queue.post([weak = weak_from_this()] {
        if (auto c = weak.lock()) c->close();
    });
}

}  // namespace skerrow
