/*
 * Checks the choice between hardware and software drawing, its report and the remembered probe
 * answer. needsProbe tells from the overrides whether OpenGL has to be probed, and decide then
 * combines overrides and answer into a choice with its reason. The remembered text ties an answer
 * to a driver description, so that it can be used again while that description stays the same.
 */
#include "SkerrowKit/Config/RendererChoice.h"

#include <gtest/gtest.h>

using namespace skerrow;
using RendererChoice::Choice;
using RendererChoice::Overrides;
using RendererChoice::ProbeAnswer;

namespace {

struct Case {
    const char* name;
    Overrides overrides;
    ProbeAnswer probe;
    bool probes;
    Choice choice;
};

}  // namespace

TEST(RendererChoice, environmentThenPreferenceThenTheProbe)
{
    const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // A real card can have LLVM in its renderer name too, so the software check must look for
    // llvmpipe and not for LLVM alone.
    const std::string card = "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)";
    // Environment variables beat the preference, and the preference beats the probe. Rows that
    // need no probe still carry an answer, often one that points the other way, to show that it is
    // ignored. An empty answer means no OpenGL context, an unknown preference such as "fast" acts
    // like automatic, and the trailing true marks a choice made by the environment.
    const Case cases[] = {
        {"llvmpipe", {}, {llvmpipe}, true, {Renderer::software, llvmpipe + " is a software OpenGL"}},
        {"softpipe", {}, {"softpipe"}, true, {Renderer::software, "softpipe is a software OpenGL"}},
        {"swrast", {}, {"Mesa DRI swrast"}, true, {Renderer::software, "Mesa DRI swrast is a software OpenGL"}},
        {"classic",
         {},
         {"Software Rasterizer"},
         true,
         {Renderer::software, "Software Rasterizer is a software OpenGL"}},
        {"no context", {}, {}, true, {Renderer::software, "no OpenGL context"}},
        {"no answer in time",
         {},
         {.timedOut = true},
         true,
         {Renderer::software, "no answer from the OpenGL probe within 3000 ms"}},
        {"no answer, preferred hardware",
         {.preference = "hardware"},
         {.timedOut = true},
         false,
         {Renderer::hardware, "preference renderer=hardware"}},
        {"a card", {}, {card}, true, {Renderer::hardware, card}},
        {"automatic", {.preference = "automatic"}, {card}, true, {Renderer::hardware, card}},
        {"unknown preference",
         {.preference = "fast"},
         {llvmpipe},
         true,
         {Renderer::software, llvmpipe + " is a software OpenGL"}},
        {"preferred software",
         {.preference = "software"},
         {card},
         false,
         {Renderer::software, "preference renderer=software"}},
        {"preferred hardware",
         {.preference = "hardware"},
         {llvmpipe},
         false,
         {Renderer::hardware, "preference renderer=hardware"}},
        {"backend software",
         {.preference = "hardware", .quickBackend = "software"},
         {card},
         false,
         {Renderer::software, "QT_QUICK_BACKEND=software", true}},
        {"backend rhi",
         {.preference = "software", .quickBackend = "rhi"},
         {llvmpipe},
         false,
         {Renderer::hardware, "QT_QUICK_BACKEND=rhi", true}},
        {"rhi backend",
         {.preference = "software", .rhiBackend = "vulkan"},
         {llvmpipe},
         false,
         {Renderer::hardware, "QSG_RHI_BACKEND=vulkan", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RendererChoice::needsProbe(c.overrides), c.probes);
        EXPECT_EQ(RendererChoice::decide(c.overrides, c.probe), c.choice);
    }
}

TEST(RendererChoice, theReportSaysWhichAndWhy)
{
    EXPECT_EQ(RendererChoice::describe({Renderer::software, "no OpenGL context"}), "software (no OpenGL context)");
    // The environment flag is set here but leaves no trace in the text.
    EXPECT_EQ(RendererChoice::describe({Renderer::hardware, "QT_QUICK_BACKEND=rhi", true}),
              "hardware (QT_QUICK_BACKEND=rhi)");
}

TEST(RendererChoice, anAnswerIsRememberedOnlyForItsOwnDriver)
{
    const std::string driver = "card i915 0x8086 0x46a6\nfile /usr/lib/libGLX_mesa.so.0 37240 1690000000\n";
    // A missing context and a timeout are answers as well, and both must come back unchanged and
    // distinct from each other.
    for (const ProbeAnswer& answer : {ProbeAnswer{.glRenderer = "Mesa Intel(R) Graphics (ADL GT2)"}, ProbeAnswer{},
                                      ProbeAnswer{.glRenderer = std::nullopt, .timedOut = true}}) {
        const std::string text = RendererChoice::rememberedText({driver, answer});
        SCOPED_TRACE(text);
        EXPECT_EQ(RendererChoice::rememberedFor(text, driver), answer);
        // A new card, driver or display is probed again before the choice.
        EXPECT_EQ(RendererChoice::rememberedFor(text, driver + "display :1\n"), std::nullopt);
    }
    // Unreadable text, JSON of the wrong shape, a missing driver and a driver that is a number all
    // give nullopt instead of an exception, so a damaged file counts as nothing remembered.
    for (const char* damaged : {"", "{", "[]", R"({"glRenderer": "llvmpipe"})", R"({"driver": 3})"}) {
        SCOPED_TRACE(damaged);
        EXPECT_EQ(RendererChoice::rememberedFor(damaged, driver), std::nullopt);
    }
}
