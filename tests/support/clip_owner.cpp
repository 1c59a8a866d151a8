// Owns the X clipboard with several formats at once, as desktop programs do (xclip offers one):
//     brimlet-clip-owner [--silent | --hold] [--retake MS] [--primary] FORMAT FILE [FORMAT FILE ...]
// Serves each format with the bytes of its file until another program takes the clipboard. With --silent it takes
// the clipboard and never answers a request; with --hold it answers none until a line comes on its input, then
// every one held and all after. With --retake it takes the clipboard again every MS milliseconds (0: as fast as
// it can), a new owner each time to whoever watches. --primary owns the primary selection instead. Prints
// "owning" once it holds it.
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const std::string& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

/// Answers one request with the file of its format (or the list of formats), or refuses it.
void answer(xcb_connection_t* c, const xcb_selection_request_event_t* request, xcb_atom_t targets,
            const std::map<xcb_atom_t, std::string>& formats)
{
    xcb_atom_t property = request->property;
    if (request->target == targets) {
        std::vector<xcb_atom_t> list = {targets};
        for (const auto& [format, bytes] : formats) list.push_back(format);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(list.size()), list.data());
    } else if (const auto found = formats.find(request->target); found != formats.end()) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target, 8,
                            static_cast<uint32_t>(found->second.size()), found->second.data());
    } else {
        property = XCB_NONE;
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv)
{
    bool silent = false;
    bool holding = false;
    int retake = -1;
    const char* selectionName = "CLIPBOARD";
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--silent") == 0) silent = true;
        else if (std::strcmp(argv[first], "--hold") == 0) holding = true;
        else if (std::strcmp(argv[first], "--primary") == 0) selectionName = "PRIMARY";
        else if (std::strcmp(argv[first], "--retake") == 0 && first + 1 < argc) retake = std::atoi(argv[++first]);
        else break;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 2;
    std::map<xcb_atom_t, std::string> formats;
    for (int i = first; i + 1 < argc; i += 2) {
        std::ifstream file(argv[i + 1], std::ios::binary);
        formats[atom(c, argv[i])] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    const xcb_atom_t selection = atom(c, selectionName);
    const xcb_atom_t targets = atom(c, "TARGETS");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection),
                                                                           nullptr);
    if (!owner || owner->owner != window) return 3;
    std::free(owner);
    std::printf("owning\n");
    std::fflush(stdout);

    std::vector<xcb_selection_request_event_t> held;
    for (;;) {
        // Drain what xcb already holds before waiting on the socket: a request that came in with the owner reply
        // above is in xcb's queue, not on the socket, and poll would wait for it for ever.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_SELECTION_CLEAR) {
                std::free(event);
                xcb_disconnect(c);
                return 0;
            }
            if (type == XCB_SELECTION_REQUEST && !silent) {
                const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                if (holding) held.push_back(*request);
                else answer(c, request, targets, formats);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return 0;
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {holding ? 0 : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, retake);
        if (ready == 0 && retake >= 0) {
            xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
            xcb_flush(c);
        }
        if (holding && (fds[1].revents & (POLLIN | POLLHUP))) {
            holding = false;
            for (const auto& request : held) answer(c, &request, targets, formats);
            held.clear();
        }
    }
}
