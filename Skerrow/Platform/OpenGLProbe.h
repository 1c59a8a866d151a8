#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace skerrow {

/// The GL_RENDERER of a throw-away OpenGL context, made in a child process forked at start: the driver (a software
/// OpenGL brings a compiler of its own) loads and starts beside the program, not in it, and leaves nothing behind.
class OpenGLProbe {
public:
    /// Forks the child; before the application and any thread, with the program's arguments.
    OpenGLProbe(int argc, char* argv[]);
    OpenGLProbe(const OpenGLProbe&) = delete;
    OpenGLProbe& operator=(const OpenGLProbe&) = delete;
    /// Ends a child that was never asked.
    ~OpenGLProbe();

    /// Waits for the answer; nullopt when no context could be made or made current.
    std::optional<std::string> renderer();

private:
    pid_t m_child = -1;
    int m_answer = -1;
};

}  // namespace skerrow
