#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How the windows are drawn: through the graphics card's OpenGL (Qt Quick's hardware path), or by Qt Quick's
/// own software adaptation, which repaints only the changed region.
enum class Renderer { hardware, software };

/// The choice of renderer at start, before the first window. A software OpenGL rasterizes every pixel of every
/// frame on the processor, where the software adaptation redraws only what changed.
namespace RendererChoice {

/// "renderer": "automatic" (or absent), "software" or "hardware".
inline constexpr std::string_view key = "renderer";

/// What decides the choice besides the probe.
struct Overrides {
    /// The preference's stored text, if any.
    std::optional<std::string> preference;
    /// QT_QUICK_BACKEND, and QSG_RHI_BACKEND, when set and not empty.
    std::optional<std::string> quickBackend;
    std::optional<std::string> rhiBackend;
};

/// The renderer, and the reason the diagnostics report gives for it.
struct Choice {
    Renderer renderer = Renderer::hardware;
    std::string reason;
    /// The environment chose: the program leaves Qt's own choice alone.
    bool byEnvironment = false;

    bool operator==(const Choice&) const = default;
};

/// What the OpenGL probe told.
struct ProbeAnswer {
    /// GL_RENDERER; nullopt when no context could be made, or no answer came.
    std::optional<std::string> glRenderer;
    /// No answer within `probeLimitMs`: a driver that hangs must not hold the first frame.
    bool timedOut = false;

    bool operator==(const ProbeAnswer&) const = default;
};

/// How long after its start the probe is waited for, at most.
inline constexpr int probeLimitMs = 3000;

/// The probe's answer for one OpenGL driver (what `driver` names it by: the devices, the driver's files, the
/// display), kept between starts: a start with the same driver chooses from it and probes only afterwards.
struct RememberedProbe {
    std::string driver;
    ProbeAnswer answer;

    bool operator==(const RememberedProbe&) const = default;
};

/// The remembered answer as its file holds it.
std::string rememberedText(const RememberedProbe& remembered);

/// The answer a file remembers for `driver`; nothing for another driver or a file that is not one of ours.
std::optional<ProbeAnswer> rememberedFor(std::string_view text, std::string_view driver);

/// Whether the choice needs the OpenGL probe at all: not when the environment or the preference decide.
bool needsProbe(const Overrides& overrides);

/// True for Mesa's and others' processor rasterizers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
/// "Software Rasterizer", swrast).
bool isSoftwareOpenGL(std::string_view glRenderer);

/// The choice: the environment first, then the preference, then the probe's answer (no renderer: software).
/// `probe` is read only when `needsProbe`.
Choice decide(const Overrides& overrides, const ProbeAnswer& probe);

/// "software (llvmpipe (LLVM 15.0.6, 256 bits) is a software OpenGL)", for the diagnostics report.
std::string describe(const Choice& choice);

}  // namespace RendererChoice
}  // namespace skerrow
