#include "Skerrow/Platform/OpenGLProbe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace skerrow {
namespace {

std::optional<std::string> rendererOf(QOffscreenSurface* surface)
{
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(surface)) return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::optional<std::string> renderer;
    if (name) renderer = name;
    context.doneCurrent();
    return renderer;
}

}  // namespace

OpenGLProbe::OpenGLProbe() : m_surface(std::make_unique<QOffscreenSurface>())
{
    m_surface->create();
    if (!m_surface->isValid()) {
        std::promise<std::optional<std::string>> none;
        none.set_value(std::nullopt);
        m_answer = none.get_future();
        return;
    }
    m_answer = std::async(std::launch::async, rendererOf, m_surface.get());
}

OpenGLProbe::~OpenGLProbe()
{
    if (m_answer.valid()) m_answer.wait();
}

std::optional<std::string> OpenGLProbe::renderer() { return m_answer.valid() ? m_answer.get() : std::nullopt; }

}  // namespace skerrow
