/*
 * Chooses hardware or software drawing and words the reason. The intended order is needsProbe,
 * then a fresh answer or one from rememberedFor, then decide; rememberedText turns an answer into
 * text for a later start.
 */
#include "SkerrowKit/Config/RendererChoice.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace skerrow::RendererChoice {
namespace {

std::string lowercase(std::string_view text)
{
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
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
    // Has to mirror the first three tests of decide. If it said no too often, a default
    // ProbeAnswer would reach decide and end as software, "no OpenGL context".
    return !overrides.quickBackend && !overrides.rhiBackend && !preferred(overrides.preference);
}

bool isSoftwareOpenGL(std::string_view glRenderer)
{
    const std::string lower = lowercase(glRenderer);
    // These names must stay lower case, as they are sought in the lowered text.
    constexpr std::array<std::string_view, 4> rasterizers = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    return std::ranges::any_of(rasterizers,
                               [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

Choice decide(const Overrides& overrides, const ProbeAnswer& probe)
{
    if (overrides.quickBackend) {
        // Any value but "software", in whatever case, counts as hardware.
        const bool software = lowercase(*overrides.quickBackend) == "software";
        return {software ? Renderer::software : Renderer::hardware, "QT_QUICK_BACKEND=" + *overrides.quickBackend,
                true};
    }
    if (overrides.rhiBackend) return {Renderer::hardware, "QSG_RHI_BACKEND=" + *overrides.rhiBackend, true};
    if (const auto renderer = preferred(overrides.preference))
        return {*renderer, "preference " + std::string(key) + "=" + *overrides.preference};
    // Tested before the missing name, since a timed-out answer has no name either and would be
    // reported as a missing context.
    if (probe.timedOut)
        return {Renderer::software, "no answer from the OpenGL probe within " + std::to_string(probeLimitMs) + " ms"};
    const auto& glRenderer = probe.glRenderer;
    if (!glRenderer) return {Renderer::software, "no OpenGL context"};
    if (isSoftwareOpenGL(*glRenderer)) return {Renderer::software, *glRenderer + " is a software OpenGL"};
    return {Renderer::hardware, *glRenderer};
}

std::string rememberedText(const RememberedProbe& remembered)
{
    const ProbeAnswer& answer = remembered.answer;
    return compactJSON({{"driver", remembered.driver},
                        {"glRenderer", answer.glRenderer ? nlohmann::json(*answer.glRenderer) : nlohmann::json()},
                        {"timedOut", answer.timedOut}});
}

std::optional<ProbeAnswer> rememberedFor(std::string_view text, std::string_view driver)
{
    const auto object = parseJSONObject(text);
    if (!object) return std::nullopt;
    const auto stored = object->find("driver");
    // The type check comes first because get_ref throws on a value that is not a string.
    if (stored == object->end() || !stored->is_string() || stored->get_ref<const std::string&>() != driver)
        return std::nullopt;
    // Missing or mistyped fields keep their defaults, so the null that rememberedText writes for
    // an absent name reads back as no name.
    ProbeAnswer answer;
    if (const auto name = object->find("glRenderer"); name != object->end() && name->is_string())
        answer.glRenderer = name->get<std::string>();
    if (const auto timedOut = object->find("timedOut"); timedOut != object->end() && timedOut->is_boolean())
        answer.timedOut = timedOut->get<bool>();
    return answer;
}

std::string describe(const Choice& choice)
{
    return std::string(choice.renderer == Renderer::software ? "software" : "hardware") + " (" + choice.reason + ")";
}

}  // namespace skerrow::RendererChoice
