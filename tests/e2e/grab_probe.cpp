// Another X client for the end-to-end tests: tells which Alt combinations the server lets it grab, or holds one.
//   grab-probe check <key>...   prints "<key> held" (someone else has it) or "<key> free" for each key
//   grab-probe hold <key>       grabs it, prints "holding" and keeps it until its input closes
// A key is a lower-case letter or "space", "ctrl+" before it for Ctrl+Alt.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view withControl = "ctrl+";

uint16_t modifiers(const std::string& key)
{
    return key.starts_with(withControl) ? XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL : XCB_MOD_MASK_1;
}

xcb_keysym_t keysym(std::string key)
{
    if (key.starts_with(withControl)) key.erase(0, withControl.size());
    if (key == "space") return ' ';
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return static_cast<xcb_keysym_t>(key[0]);
    std::fprintf(stderr, "grab-probe: unknown key %s\n", key.c_str());
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 3;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    const auto done = [&](int status) {
        xcb_flush(connection);
        xcb_key_symbols_free(symbols);
        xcb_disconnect(connection);
        return status;
    };
    for (int i = 2; i < argc; ++i) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym(argv[i]));
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root, modifiers(argv[i]), code, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
        const bool free = error == nullptr;
        std::free(error);
        if (mode == "hold") {
            if (!free) return done(1);
            std::printf("holding\n");
            std::fflush(stdout);
            char byte;
            while (read(0, &byte, 1) > 0) {}
            return done(0);
        }
        std::printf("%s %s\n", argv[i], free ? "free" : "held");
        if (free) xcb_ungrab_key(connection, code, root, modifiers(argv[i]));
    }
    return done(0);
}
