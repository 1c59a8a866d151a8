/*
 * Lets the window receive pointer events over a region, through an invisible input-only X window
 * laid over it. `setRegion` creates that window on first use, `place` fits it to the region and
 * `map` shows or hides it. `nativeEventFilter` then picks its events out of the X stream and sends
 * them to the Qt window as enter, leave and mouse events. `m_connection` stays null without X11 or
 * the shape extension, and then only the region is remembered. `m_inside` tracks whether the
 * pointer is over the X window, so that hiding it can send the missing leave.
 */
#include "Skerrow/Platform/PointerFrame.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace skerrow {
namespace {

// Other numbers, such as 4 and 5 for the wheel, give no button, and the filter ends their events
// without passing them on.
Qt::MouseButton qtButton(std::uint8_t button)
{
    switch (button) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    default: return Qt::NoButton;
    }
}

// X keeps buttons and modifiers in one mask: 0x0104 is the left button (0x0100) here and Control
// (0x0004) in `heldModifiers`.
Qt::MouseButtons heldButtons(std::uint16_t state)
{
    Qt::MouseButtons buttons;
    if (state & XCB_BUTTON_MASK_1) buttons |= Qt::LeftButton;
    if (state & XCB_BUTTON_MASK_2) buttons |= Qt::MiddleButton;
    if (state & XCB_BUTTON_MASK_3) buttons |= Qt::RightButton;
    return buttons;
}

Qt::KeyboardModifiers heldModifiers(std::uint16_t state)
{
    Qt::KeyboardModifiers modifiers;
    if (state & XCB_MOD_MASK_SHIFT) modifiers |= Qt::ShiftModifier;
    if (state & XCB_MOD_MASK_CONTROL) modifiers |= Qt::ControlModifier;
    if (state & XCB_MOD_MASK_1) modifiers |= Qt::AltModifier;
    return modifiers;
}

/// The pointer fields every core pointer event shares.
struct PointerFields {
    std::uint32_t time;
    // In device pixels from the root window's corner; `local` turns it into the window's
    // coordinates.
    QPoint root;
    std::uint16_t state;
};

// The xcb event structs share these field names but no base type, hence a template.
template <typename Event>
PointerFields fields(const Event* event)
{
    return {event->time, {event->root_x, event->root_y}, event->state};
}

}  // namespace

PointerFrame::PointerFrame(QWindow& window, QObject* parent) : QObject(parent), m_window(window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(x11->connection(), &xcb_shape_id);
    // Without the shape extension the window is not shaped either, so nothing of its frame is left out.
    if (!shape || !shape->present) return;
    // Set only after every check has passed: the destructor takes a connection to mean that the
    // filter is installed.
    m_connection = x11->connection();
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(&m_window, &QWindow::xChanged, this, &PointerFrame::place);
    connect(&m_window, &QWindow::yChanged, this, &PointerFrame::place);
    connect(&m_window, &QWindow::visibleChanged, this, [this](bool visible) { map(visible && !m_region.isEmpty()); });
}

PointerFrame::~PointerFrame()
{
    if (!m_connection) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_id) {
        xcb_destroy_window(m_connection, m_id);
        xcb_flush(m_connection);
    }
}

void PointerFrame::setRegion(const QRegion& region)
{
    if (region == m_region) return;
    m_region = region;
    if (!m_connection) return;
    // The X window is only hidden, and is used again for the next region.
    if (m_region.isEmpty()) {
        map(false);
        return;
    }
    if (!m_id) {
        m_id = xcb_generate_id(m_connection);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Above everything and unmanaged, like a tooltip; input-only, so it never draws.
        const std::uint32_t values[] = {
            1,
            XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_POINTER_MOTION |
                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
        };
        // X reads the values in the order of the mask's bits, so override-redirect comes before
        // the event mask. It also refuses a size of zero, hence 1 by 1 until `place` sets the real
        // one.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_id, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    }
    // Placed before it is mapped, so it doesn't appear with an outdated place or shape.
    place();
    map(m_window.isVisible());
}

void PointerFrame::place()
{
    if (!m_id || m_region.isEmpty()) return;
    const qreal ratio = m_window.devicePixelRatio();
    const QRect bounds = m_region.boundingRect();
    // Qt's units become device pixels: at ratio 2, a window at (100, 0) with a region starting at
    // (10, 5) gives (220, 10).
    const QPoint origin = (m_window.position() + bounds.topLeft()) * ratio;
    // In the order of the mask's bits again. A negative origin keeps its bit pattern through the
    // cast and X reads it as signed; the sizes are held to at least 1.
    const std::uint32_t geometry[] = {
        static_cast<std::uint32_t>(origin.x()),
        static_cast<std::uint32_t>(origin.y()),
        static_cast<std::uint32_t>(std::max(1.0, bounds.width() * ratio)),
        static_cast<std::uint32_t>(std::max(1.0, bounds.height() * ratio)),
    };
    xcb_configure_window(m_connection, m_id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : m_region) {
        // Relative to the X window's corner: with that same region, a rectangle at (30, 5) lands
        // at (40, 0).
        const QRect scaled((rect.topLeft() - bounds.topLeft()) * ratio, rect.size() * ratio);
        rectangles.push_back({static_cast<std::int16_t>(scaled.x()), static_cast<std::int16_t>(scaled.y()),
                              static_cast<std::uint16_t>(scaled.width()), static_cast<std::uint16_t>(scaled.height())});
    }
    // Replaces the former input shape. Gaps between the rectangles stay outside it, so the pointer
    // reaches whatever lies below them.
    xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, m_id, 0, 0,
                         static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(m_connection);
}

void PointerFrame::map(bool shown)
{
    if (!m_id) return;
    if (shown) {
        if (!m_mapped) xcb_map_window(m_connection, m_id);
        // Must be set before `raise`, which does nothing for an unmapped window and whose flush
        // also sends the map request.
        m_mapped = true;
        raise();
        return;
    }
    if (m_mapped) {
        xcb_unmap_window(m_connection, m_id);
        xcb_flush(m_connection);
    }
    m_mapped = false;
    // The pointer was here for the window: it leaves unless the window now takes it itself.
    if (m_inside && !m_window.mask().contains(m_window.mapFromGlobal(QCursor::pos()))) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&m_window, &leave);
    }
    // Cleared even when no leave was sent, so hiding again doesn't send one late.
    m_inside = false;
}

void PointerFrame::raise()
{
    if (!m_mapped) return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_connection, m_id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_connection);
}

// The reverse of `place`: at ratio 2 with the window at (100, 0), root (220, 10) becomes (110, 5)
// and then (10, 5).
QPointF PointerFrame::local(QPoint rootPosition) const
{
    return QPointF(rootPosition) / m_window.devicePixelRatio() - QPointF(m_window.position());
}

// Sends one mouse event to the window at once, before returning. Moves pass 0 as `button`, which
// becomes no button.
void PointerFrame::hand(QEvent::Type type, std::uint32_t time, QPoint rootPosition, std::uint16_t state,
                        std::uint8_t button)
{
    const QPointF position = local(rootPosition);
    const QPointF global = QPointF(rootPosition) / m_window.devicePixelRatio();
    const Qt::MouseButton which = qtButton(button);
    Qt::MouseButtons buttons = heldButtons(state);
    // The state is the one before the event.
    if (type == QEvent::MouseButtonPress) buttons |= which;
    // Releasing left while right is held arrives with both in the state; taking left out leaves
    // right alone.
    if (type == QEvent::MouseButtonRelease) buttons &= ~which;
    QMouseEvent event(type, position, position, global, which, buttons, heldModifiers(state));
    event.setTimestamp(time);
    QCoreApplication::sendEvent(&m_window, &event);
}

bool PointerFrame::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_id || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    switch (event->response_type & 0x7f) {
    case XCB_ENTER_NOTIFY: {
        const auto* enter = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        // False leaves an event for another window to Qt; true, further down, ends the handling of
        // ours here.
        if (enter->event != m_id) return false;
        m_inside = true;
        const PointerFields f = fields(enter);
        const QPointF position = local(f.root);
        QEnterEvent entered(position, position, QPointF(f.root) / m_window.devicePixelRatio());
        entered.setTimestamp(f.time);
        QCoreApplication::sendEvent(&m_window, &entered);
        // The enter event carries no buttons or modifiers, so a move at the same position brings
        // them.
        hand(QEvent::MouseMove, f.time, f.root, f.state, 0);
        return true;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* leave = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (leave->event != m_id) return false;
        m_inside = false;
        const PointerFields f = fields(leave);
        // Onto what the window draws: the window takes the pointer from here itself.
        if (m_window.mask().contains(local(f.root).toPoint())) hand(QEvent::MouseMove, f.time, f.root, f.state, 0);
        else {
            QEvent left(QEvent::Leave);
            QCoreApplication::sendEvent(&m_window, &left);
        }
        return true;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        if (motion->event != m_id) return false;
        const PointerFields f = fields(motion);
        hand(QEvent::MouseMove, f.time, f.root, f.state, 0);
        return true;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        // xcb uses one struct for press and release, so this cast serves both; the response type
        // tells them apart below.
        const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (press->event != m_id) return false;
        if (!qtButton(press->detail)) return true;
        const PointerFields f = fields(press);
        const bool pressed = (event->response_type & 0x7f) == XCB_BUTTON_PRESS;
        hand(pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, f.time, f.root, f.state, press->detail);
        return true;
    }
    default: return false;
    }
}

}  // namespace skerrow
