#include "SkerrowKit/Config/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace skerrow::RendererChoice {
namespace {

std::string lowercase(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

/// The preference when it names a renderer; "automatic", absent or anything else leaves it to the probe.
std::optional<Renderer> preferred(const std::optional<std::string>& preference)
{
    if (!preference) return std::nullopt;
    if (*preference == "software") return Renderer::software;
    if (*preference == "hardware") return Renderer::hardware;
    return std::nullopt;
}

}  // namespace

bool needsProbe(const Overrides& overrides)
{
    return !overrides.quickBackend && !overrides.rhiBackend && !preferred(overrides.preference);
}

bool isSoftwareOpenGL(std::string_view glRenderer)
{
    const std::string lower = lowercase(glRenderer);
    constexpr std::array<std::string_view, 4> rasterizers = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    return std::ranges::any_of(rasterizers,
                               [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

Choice decide(const Overrides& overrides, const ProbeAnswer& probe)
{
    if (overrides.quickBackend) {
        const bool software = lowercase(*overrides.quickBackend) == "software";
        return {software ? Renderer::software : Renderer::hardware, "QT_QUICK_BACKEND=" + *overrides.quickBackend,
                true};
    }
    if (overrides.rhiBackend) return {Renderer::hardware, "QSG_RHI_BACKEND=" + *overrides.rhiBackend, true};
    if (const auto renderer = preferred(overrides.preference))
        return {*renderer, "preference " + std::string(key) + "=" + *overrides.preference};
    if (probe.timedOut)
        return {Renderer::software, "no answer from the OpenGL probe within " + std::to_string(probeLimitMs) + " ms"};
    const auto& glRenderer = probe.glRenderer;
    if (!glRenderer) return {Renderer::software, "no OpenGL context"};
    if (isSoftwareOpenGL(*glRenderer)) return {Renderer::software, *glRenderer + " is a software OpenGL"};
    return {Renderer::hardware, *glRenderer};
}

std::string describe(const Choice& choice)
{
    return std::string(choice.renderer == Renderer::software ? "software" : "hardware") + " (" + choice.reason + ")";
}

}  // namespace skerrow::RendererChoice
