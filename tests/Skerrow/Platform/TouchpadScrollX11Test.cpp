/*
 * Talks to a running X server: it gives the XTEST pointer the properties that the libinput driver
 * gives a touchpad and checks what TouchpadScroll::ofDevice() makes of them. The tapping property
 * marks a touchpad by being there, whatever its value, and the natural scrolling property sets the
 * direction, which is false while that property is missing. The helpers find a device by name and
 * write a property to it.
 */
#include "Skerrow/Platform/TouchpadScroll.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using namespace skerrow;

namespace {

/// The XInput id of the display's device of that name.
std::optional<int> deviceNamed(xcb_connection_t* connection, const std::string& wanted)
{
    xcb_input_xi_query_device_reply_t* reply = xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr);
    if (!reply) return std::nullopt;
    std::optional<int> found;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply); it.rem; xcb_input_xi_device_info_next(&it)) {
        // The name lies inside the reply without a closing zero, so its length is needed and the
        // copy has to be made before the reply is freed.
        const std::string name(xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data));
        if (name == wanted) found = it.data->deviceid;
    }
    std::free(reply);
    return found;
}

/// Sets a one-byte device property, as a driver does, and waits until the server has it.
void setByte(xcb_connection_t* connection, int device, const char* name, std::uint8_t value)
{
    // The 0 lets the server create the atom if no driver has named it yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_NE(atom, nullptr);
    // The request is sent in whole words.
    const std::uint8_t items[4] = {value, 0, 0, 0};
    xcb_input_xi_change_property(connection, xcb_input_device_id_t(device), XCB_PROP_MODE_REPLACE, 8, atom->atom,
                                 XCB_ATOM_INTEGER, 1, items);
    std::free(atom);
    // The server handles a connection's requests in order, so this reply cannot come before the
    // change is made. Waiting for it also sends out what xcb still holds in its buffer.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

TEST(TouchpadScrollOnX11, aDeviceWithTheDriversTappingSwitchIsATouchpadWithItsScrollingDirection)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    // XInput 2 wants a client to announce its version before it makes other requests.
    std::free(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    const auto pointer = deviceNamed(connection, "Virtual core XTEST pointer");
    const auto master = deviceNamed(connection, "Virtual core pointer");
    ASSERT_TRUE(pointer && master);
    EXPECT_FALSE(TouchpadScroll::ofDevice(*pointer)) << "a plain pointer";

    // Dressed as the libinput driver dresses a touchpad.
    setByte(connection, *pointer, "libinput Tapping Enabled", 0);
    auto touchpad = TouchpadScroll::ofDevice(*pointer);
    ASSERT_TRUE(touchpad) << "tapping switched off is still a touchpad's switch";
    EXPECT_FALSE(touchpad->natural);
    EXPECT_FALSE(TouchpadScroll::ofDevice(*master));
    EXPECT_FALSE(TouchpadScroll::ofDevice(0)) << "no device";

    setByte(connection, *pointer, "libinput Natural Scrolling Enabled", 1);
    touchpad = TouchpadScroll::ofDevice(*pointer);
    ASSERT_TRUE(touchpad);
    EXPECT_TRUE(touchpad->natural);
    xcb_disconnect(connection);
}
