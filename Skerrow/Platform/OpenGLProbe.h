#pragma once

#include <QOffscreenSurface>

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

/// The GL_RENDERER of a throw-away OpenGL context, asked on a thread of its own so that the start goes on while
/// the driver loads. Made on the main thread after the application (the surface must be), and read before the
/// first window.
class OpenGLProbe {
public:
    OpenGLProbe();
    OpenGLProbe(const OpenGLProbe&) = delete;
    OpenGLProbe& operator=(const OpenGLProbe&) = delete;
    ~OpenGLProbe();

    /// Waits for the answer; nullopt when no context could be made or made current.
    std::optional<std::string> renderer();

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::future<std::optional<std::string>> m_answer;
};

}  // namespace skerrow
