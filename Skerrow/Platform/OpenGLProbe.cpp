#include "Skerrow/Platform/OpenGLProbe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// In the child: the renderer's name on `fd`, nothing when there is no context; never returns.
[[noreturn]] void tellRenderer(int fd, int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (surface.isValid() && context.create() && context.makeCurrent(&surface)) {
        if (const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)))
            [[maybe_unused]]
            const auto written = ::write(fd, name, std::strlen(name));
    }
    // Neither the context nor the application is torn down: the process ends as it is.
    ::_exit(0);
}

/// Milliseconds left until `deadline`, for poll; 0 once it has passed.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

/// In a held child: waits for the parent's go, then yields the processor to anything else that runs.
void awaitGo(int go)
{
    char byte = 0;
    ssize_t got = 0;
    do got = ::read(go, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1) ::_exit(0);
    ::close(go);
    const sched_param idle{};
    ::sched_setscheduler(0, SCHED_IDLE, &idle);
}

}  // namespace

std::function<void(int fd)> OpenGLProbe::tellingRenderer(int argc, char* argv[])
{
    return [argc, argv](int fd) { tellRenderer(fd, argc, argv); };
}

OpenGLProbe::OpenGLProbe(const std::function<void(int fd)>& child, Start start)
{
    int pipe[2];
    int go[2] = {-1, -1};
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    if (start == Start::held && ::pipe2(go, O_CLOEXEC) != 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return;
    }
    m_forked = std::chrono::steady_clock::now();
    m_child = ::fork();
    if (m_child == 0) {
        ::close(pipe[0]);
        if (start == Start::held) {
            ::close(go[1]);
            awaitGo(go[0]);
        }
        child(pipe[1]);
        // Nothing of the parent's is torn down here.
        ::_exit(0);
    }
    ::close(pipe[1]);
    if (go[0] >= 0) ::close(go[0]);
    if (m_child < 0) {
        ::close(pipe[0]);
        if (go[1] >= 0) ::close(go[1]);
        return;
    }
    m_answer = pipe[0];
    m_go = go[1];
}

OpenGLProbe::~OpenGLProbe() { endChild(false); }

void OpenGLProbe::release()
{
    if (m_go < 0) return;
    m_forked = std::chrono::steady_clock::now();
    constexpr char go = 1;
    [[maybe_unused]] const auto written = ::write(m_go, &go, 1);
    ::close(m_go);
    m_go = -1;
}

void OpenGLProbe::endChild(bool answered)
{
    if (m_go >= 0) ::close(m_go);
    m_go = -1;
    if (m_answer >= 0) ::close(m_answer);
    m_answer = -1;
    if (m_child <= 0) return;
    if (!answered) ::kill(m_child, SIGKILL);
    // A child that answered has ended or is ending; one stuck in its driver may not die at once, and start-up
    // does not wait for it: it stays a zombie until the program ends.
    ::waitpid(m_child, nullptr, answered ? 0 : WNOHANG);
    m_child = -1;
}

RendererChoice::ProbeAnswer OpenGLProbe::answer(std::chrono::milliseconds limit)
{
    if (m_answer < 0) return {};
    const auto deadline = m_forked + limit;
    std::string name;
    bool ended = false;
    while (!ended) {
        pollfd readable{.fd = m_answer, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&readable, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(m_answer, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        ended = got <= 0;
        if (got > 0) name.append(buffer, std::size_t(got));
    }
    endChild(ended);
    if (!ended) return {.glRenderer = std::nullopt, .timedOut = true};
    if (name.empty()) return {};
    return {.glRenderer = name};
}

}  // namespace skerrow
