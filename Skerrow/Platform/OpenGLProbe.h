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
    /// A held child waits, forked but idle, until `release`: the fork must come before any thread, the probe's
    /// work need not.
    enum class Start { now, held };

    /// Forks a child that runs `child` with the answer's end of the pipe, then exits; before the application and
    /// any thread.
    explicit OpenGLProbe(const std::function<void(int fd)>& child, Start start = Start::now);
    /// The child that makes the context, with the program's arguments, and tells its renderer.
    static std::function<void(int fd)> tellingRenderer(int argc, char* argv[]);
    OpenGLProbe(const OpenGLProbe&) = delete;
    OpenGLProbe& operator=(const OpenGLProbe&) = delete;
    /// Ends a child that was never asked, or did not answer.
    ~OpenGLProbe();

    /// Lets a held child probe, at the processor's idle priority; the limit of `answer` counts from here.
    void release();
    /// Readable once the child has answered or ended; -1 once asked.
    int answerDescriptor() const { return m_answer; }

    /// Waits for the answer until `limit` after the fork (or the release); a child still silent then is ended.
    RendererChoice::ProbeAnswer answer(std::chrono::milliseconds limit);

private:
    void endChild(bool answered);

    pid_t m_child = -1;
    int m_answer = -1;
    /// The held child's go: a byte lets it run, the end of the pipe ends it.
    int m_go = -1;
    std::chrono::steady_clock::time_point m_forked;
};

}  // namespace skerrow
