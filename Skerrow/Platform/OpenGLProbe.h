#pragma once

#include "SkerrowKit/Config/RendererChoice.h"

#include <chrono>
#include <functional>

#include <sys/types.h>

namespace skerrow {

/// The GL_RENDERER of a throw-away OpenGL context, made in a child process forked at start: the driver (a software
/// OpenGL brings a compiler of its own) loads and starts beside the program, not in it, and leaves nothing behind.
class OpenGLProbe {
public:
    /// Forks the child; before the application and any thread, with the program's arguments.
    OpenGLProbe(int argc, char* argv[]);
    /// Forks a child that runs `child` with the answer's end of the pipe, then exits.
    explicit OpenGLProbe(const std::function<void(int fd)>& child);
    OpenGLProbe(const OpenGLProbe&) = delete;
    OpenGLProbe& operator=(const OpenGLProbe&) = delete;
    /// Ends a child that was never asked, or did not answer.
    ~OpenGLProbe();

    /// Waits for the answer until `limit` after the fork; a child still silent then is ended.
    RendererChoice::ProbeAnswer answer(std::chrono::milliseconds limit);

private:
    void endChild(bool answered);

    pid_t m_child = -1;
    int m_answer = -1;
    std::chrono::steady_clock::time_point m_forked;
};

}  // namespace skerrow
