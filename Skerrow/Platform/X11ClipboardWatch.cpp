/*
 * Watches the clipboard on a second thread and passes each content to the main thread through the
 * changed signal. Two non-blocking pipes join the threads: a byte in m_wake ends the loop, and a
 * byte in m_taken says the last content has arrived. Until that byte comes the loop only notes
 * that a read is owed, so contents cannot pile up in the main thread's event queue.
 */
#include "Skerrow/Platform/X11ClipboardWatch.h"

#include "Skerrow/Platform/X11ClipboardReader.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace skerrow {
namespace {

void closePipe(int (&ends)[2])
{
    for (int& fd : ends) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

X11ClipboardWatch::X11ClipboardWatch(std::size_t maxText, std::size_t maxImage, QObject* parent)
    : ClipboardWatch(parent), m_maxText(maxText), m_maxImage(maxImage)
{
    // The signal crosses threads, and a queued call can only carry a type the meta-object system
    // knows.
    qRegisterMetaType<ClipboardContent>();
    connect(this, &ClipboardWatch::changed, this, [this] {
        // A content still queued when stop ran finds the pipe closed and its end at -1.
        if (m_taken[1] < 0) return;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_taken[1], &byte, 1);
    });
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    X11ClipboardReader probe({.text = maxText, .image = maxImage});
    m_watches = probe.open();
    m_knowsSources = m_watches && probe.knowsOwners();
}

X11ClipboardWatch::~X11ClipboardWatch() { stop(); }

void X11ClipboardWatch::start()
{
    if (!m_watches || m_thread) return;
    // Subscribed before start returns: a copy made the moment after is never missed while the thread starts.
    auto reader = std::make_unique<X11ClipboardReader>(
        X11ClipboardReader::Limits{.text = m_maxText, .image = m_maxImage});
    if (!reader->open()) return;
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    if (::pipe2(m_taken, O_CLOEXEC | O_NONBLOCK) != 0) {
        closePipe(m_wake);
        return;
    }
    reader->wake = m_wake[0];
    m_thread = std::make_unique<std::thread>([this, reader = std::move(reader)] { run(*reader); });
}

void X11ClipboardWatch::stop()
{
    if (!m_thread) return;
    const char byte = 1;
    // The reader wakes on this in any wait, so the join is immediate.
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    // The thread polls both pipes, so they are closed only after the join.
    m_thread->join();
    m_thread.reset();
    closePipe(m_wake);
    closePipe(m_taken);
}

void X11ClipboardWatch::run(X11ClipboardReader& reader)
{
    // Named, so that its cost can be told apart from the other threads'.
    pthread_setname_np(pthread_self(), "clipboard-watch");
    reader.onNewOwner = [this] { ++m_changes; };
    const auto store = storePicture;
    bool owed = false;
    bool handing = false;
    for (;;) {
        // An owed read survives rounds spent waiting for the main thread: three copies during one
        // handover lead to a single read, of the newest.
        owed = reader.takeOwnerChange() || owed;
        while (owed && !handing) {
            // The change this read answers; a later one supersedes it.
            const std::uint64_t change = m_changes.load();
            auto content = reader.read(store);
            owed = reader.takeOwnerChange();
            if (!content) continue;
            content->change = change;
            handing = true;
            emit changed(*content);
        }
        pollfd fds[3] = {{reader.descriptor(), POLLIN, 0}, {m_wake[0], POLLIN, 0}, {m_taken[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
        if (fds[0].revents & (POLLERR | POLLHUP)) return;
        if (fds[2].revents & POLLIN) {
            char bytes[64];
            // Ends when the empty pipe fails the read, which relies on O_NONBLOCK.
            while (::read(m_taken[0], bytes, sizeof bytes) > 0) {}
            handing = false;
        }
    }
}

}  // namespace skerrow
