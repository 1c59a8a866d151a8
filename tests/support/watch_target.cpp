// A window whose two halves are each black or white, for the region watch:
//     brimlet-watch-target X Y WIDTH HEIGHT
// SIGUSR1 flips the left half, SIGUSR2 the right half. Prints "shown" once the window is mapped.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Waits for the server's answer, so each call costs a round trip. The 0 argument makes the server
// create the name if it does not exist yet; XCB_ATOM_NONE comes back only when no reply arrives.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

// What the window should show now. Both halves start black, and main redraws from this on expose
// as well as on a flip.
struct Halves {
    bool leftWhite = false;
    bool rightWhite = false;
};

void draw(xcb_connection_t* c, xcb_window_t window, xcb_gcontext_t gc, xcb_screen_t* screen, int width, int height,
          const Halves& halves)
{
    // The right half takes the odd pixel, so no column stays unpainted: width 101 gives 50 on the
    // left and 51 on the right, starting at x = 50.
    const int half = width / 2;
    const xcb_rectangle_t left = {0, 0, uint16_t(half), uint16_t(height)};
    const xcb_rectangle_t right = {int16_t(half), 0, uint16_t(width - half), uint16_t(height)};
    uint32_t colour = halves.leftWhite ? screen->white_pixel : screen->black_pixel;
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colour);
    xcb_poly_fill_rectangle(c, window, gc, 1, &left);
    colour = halves.rightWhite ? screen->white_pixel : screen->black_pixel;
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colour);
    xcb_poly_fill_rectangle(c, window, gc, 1, &right);
    // Requests sit in xcb's buffer until flushed, and the main loop sleeps in poll() after
    // drawing, so without this the new colours could stay unsent.
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    // Blocked signals stay pending for signalfd to read. Unblocked, SIGUSR1 or SIGUSR2 would take
    // its default action and end the process.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Values must follow the order of the mask bits: back pixel first, then event mask. Structure
    // notify is what delivers the MapNotify awaited below.
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(x), int16_t(y), uint16_t(width),
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // WM_CLASS is two strings, instance then class, each ending in a null. sizeof counts both
    // nulls: 12 + 1 + 11 + 1 = 25 bytes.
    const char wmClass[] = "watch-target\0WatchTarget";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(wmClass),
                        wmClass);
    const uint32_t pid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    // Where it asked to be, also under a window manager.
    const uint32_t hints[18] = {1 | 4 | 8};  // USPosition, PPosition, PSize
    uint32_t sized[18];
    std::memcpy(sized, hints, sizeof(hints));
    sized[1] = uint32_t(x);
    sized[2] = uint32_t(y);
    sized[3] = uint32_t(width);
    sized[4] = uint32_t(height);
    // Set before mapping, since a window manager reads the hints when it handles the map request.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        sized);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);

    Halves halves;
    bool announced = false;
    for (;;) {
        // Empty xcb's own queue before sleeping: events it has already read from the socket would
        // not wake poll().
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing.
            const int type = event->response_type & 0x7f;
            if (type == XCB_EXPOSE || type == XCB_MAP_NOTIFY) draw(c, window, gc, screen, width, height, halves);
            if (type == XCB_MAP_NOTIFY && !announced) {
                announced = true;
                std::printf("shown\n");
                // Stdout is fully buffered when it is a pipe, so a waiting reader would not see
                // the line without this.
                std::fflush(stdout);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c)) return 0;
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {signalFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info;
            // Takes one signal per pass; another pending one keeps the descriptor readable for the
            // next. Repeats of the same signal merge while pending, so a sender should wait for
            // "flipped" before sending it again.
            if (read(signalFd, &info, sizeof(info)) == sizeof(info)) {
                if (info.ssi_signo == SIGUSR1) halves.leftWhite = !halves.leftWhite;
                if (info.ssi_signo == SIGUSR2) halves.rightWhite = !halves.rightWhite;
                draw(c, window, gc, screen, width, height, halves);
                std::printf("flipped\n");
                std::fflush(stdout);
            }
        }
    }
}
