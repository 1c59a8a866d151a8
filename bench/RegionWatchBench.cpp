// What one region watch costs, run by hand under a display (build/bench/bench/RegionWatchBench): a window of
// 800 × 600 drawn by the bench, watched over its widest capture (240 × 150 points, taken at 480 × 300 pixels), one
// cycle after another as fast as they go. Each cycle is what the watch does every 2 seconds: the presence query, the
// capture, the 32 × 32 grey fingerprint and the state's decision. It prints the CPU time of a cycle, split into
// the main thread's share (presence and decision) and the capture thread's (capture and fingerprint), and what
// one cycle every 2 seconds makes of a core. The goal: under 1 % of a core.
#include "Skerrow/Features/RegionWatch/RegionFingerprint.h"
#include "Skerrow/Platform/X11WindowCapture.h"
#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"
#include "SkerrowKit/Features/RegionWatch/WatchState.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <ctime>

using namespace skerrow;

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// A mapped window of two colours, drawn by a connection of the bench's own.
xcb_window_t openWindow(xcb_connection_t* connection)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection, window);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t black[] = {screen->black_pixel};
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND, black);
    const xcb_rectangle_t half = {0, 0, 400, 600};
    xcb_poly_fill_rectangle(connection, window, gc, 1, &half);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t window = openWindow(connection);
    X11WindowCapture windows;
    windows.follow(window);
    const Rect region(280, 200, 240, 150);
    const Size pixels = RegionWatch::captureSize(region.size());
    WatchState state;
    constexpr int cycles = 200;
    double mainThread = 0, captureThread = 0;
    int readable = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        double started = threadSeconds();
        state.ingestPresence(windows.presence(window));
        mainThread += threadSeconds() - started;
        started = threadSeconds();
        const auto image = windows.capture(window, region, pixels);
        const auto print = image ? RegionFingerprint::make(*image) : std::nullopt;
        captureThread += threadSeconds() - started;
        started = threadSeconds();
        if (print) {
            ++readable;
            state.ingest(*print, Date{double(cycle) * RegionWatch::interval});
        }
        mainThread += threadSeconds() - started;
    }
    const double perCycle = (mainThread + captureThread) / cycles;
    std::printf("region %gx%g points captured at %gx%g pixels, %d of %d cycles readable\n", region.width, region.height,
                pixels.width, pixels.height, readable, cycles);
    std::printf("main thread  %.3f ms a cycle\n", mainThread / cycles * 1000);
    std::printf("capture      %.3f ms a cycle\n", captureThread / cycles * 1000);
    std::printf("one cycle every %g s: %.3f %% of a core (goal: under 1 %%)\n", RegionWatch::interval,
                perCycle / RegionWatch::interval * 100);
    xcb_disconnect(connection);
    return readable == cycles ? 0 : 1;
}
