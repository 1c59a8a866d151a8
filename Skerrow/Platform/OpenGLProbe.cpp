#include "Skerrow/Platform/OpenGLProbe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// In the child: the renderer's name on `fd`, nothing when there is no context; never returns.
[[noreturn]] void answer(int fd, int argc, char* argv[])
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
    // Nothing of the parent's is torn down here.
    ::_exit(0);
}

}  // namespace

OpenGLProbe::OpenGLProbe(int argc, char* argv[])
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    m_child = ::fork();
    if (m_child == 0) {
        ::close(pipe[0]);
        answer(pipe[1], argc, argv);
    }
    ::close(pipe[1]);
    if (m_child < 0) {
        ::close(pipe[0]);
        return;
    }
    m_answer = pipe[0];
}

OpenGLProbe::~OpenGLProbe()
{
    if (m_answer >= 0) ::close(m_answer);
    if (m_child <= 0) return;
    ::kill(m_child, SIGKILL);
    ::waitpid(m_child, nullptr, 0);
}

std::optional<std::string> OpenGLProbe::renderer()
{
    if (m_answer < 0) return std::nullopt;
    std::string name;
    char buffer[256];
    for (ssize_t got; (got = ::read(m_answer, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        name.append(buffer, std::size_t(got));
    }
    ::close(m_answer);
    m_answer = -1;
    ::waitpid(m_child, nullptr, 0);
    m_child = -1;
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace skerrow
