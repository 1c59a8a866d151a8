#pragma once

#include "Skerrow/Platform/ClipboardWatch.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace skerrow {

class X11ClipboardReader;

/// The X11 clipboard, read on a thread of its own (`X11ClipboardReader`): it sleeps on the X connection until
/// XFixes tells of a new owner, so watching costs nothing while nothing is copied, and a slow or silent owner
/// never holds up the main thread. One content at a time is on its way to the main thread: an owner that takes
/// the clipboard again and again is read no faster than the history records it, the newest copy last.
class X11ClipboardWatch : public ClipboardWatch {
    Q_OBJECT

public:
    /// The caps of what is read: larger texts and pictures are not taken at all.
    X11ClipboardWatch(std::size_t maxText, std::size_t maxImage, QObject* parent = nullptr);
    ~X11ClipboardWatch() override;

    void start() override;
    void stop() override;
    bool watches() const override { return m_watches; }
    bool knowsSources() const override { return m_knowsSources; }

private:
    void run(X11ClipboardReader& reader);

    std::size_t m_maxText;
    std::size_t m_maxImage;
    bool m_watches = false;
    bool m_knowsSources = false;
    int m_wake[2] = {-1, -1};
    /// Written on the main thread as each content arrives there.
    int m_taken[2] = {-1, -1};
    std::unique_ptr<std::thread> m_thread;
};

}  // namespace skerrow
