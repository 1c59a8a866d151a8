/*
 * Reports pointer presses, releases and moves across an X11 desktop. The constructor checks for
 * X11 and XInput 2.1, then selects raw button events on the root window; they arrive in
 * `nativeEventFilter` and leave as signals. Moves come from a timer that compares cursor
 * positions. A failed check returns early, leaving `m_root` at 0 and no timer, and the other
 * methods test for that before they touch the server.
 */
#include "Skerrow/Platform/GlobalPointer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(pointerLog, "com.vardel.brimlet.pointer")

constexpr std::uint32_t leftButton = 1;
// X numbers the middle button 2, so the right one is 3.
constexpr std::uint32_t rightButton = 3;
/// Moves are looked for this often while watched.
constexpr int movePollMilliseconds = 50;

}  // namespace

X11GlobalPointer::X11GlobalPointer(QObject* parent) : GlobalPointer(parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCInfo(pointerLog, "not on X11: clicks in other windows are not seen");
        return;
    }
    m_connection = x11->connection();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present) {
        qCInfo(pointerLog, "no XInput: clicks in other windows are not seen");
        return;
    }
    // Raw events reach every client since 2.1, grabs or not; Qt has already asked for a version at least as new.
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr);
    // 2.1, 2.2 and 3.0 pass, 2.0 does not; a missing reply counts as too old.
    const bool recent = version &&
                        (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1));
    std::free(version);
    if (!recent) {
        qCInfo(pointerLog, "XInput older than 2.1: clicks in other windows are not seen");
        return;
    }
    // Extension events carry this opcode; the filter compares it to pick out XInput's.
    m_opcode = extension->major_opcode;
    // The root of the first screen. Being non-zero from here on, it also marks the source as
    // available.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
    select(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE);

    // The server makes no raw motion of warps and synthetic moves: the position is looked at instead.
    m_movePoll = new QTimer(this);
    m_movePoll->setInterval(movePollMilliseconds);
    connect(m_movePoll, &QTimer::timeout, this, [this] {
        const QPoint position = QCursor::pos();
        // A resting pointer emits nothing, and neither does one that left and came back between
        // two ticks.
        if (position == m_lastPosition) return;
        m_lastPosition = position;
        emit moved(position, leftHeld());
    });
}

X11GlobalPointer::~X11GlobalPointer()
{
    // Without a root nothing was installed or selected, so there is nothing to undo.
    if (!m_root || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // Qt keeps the connection: leave the root as we found it.
    select(0);
}

void X11GlobalPointer::watchMoves(bool watch)
{
    // The base keeps the flag, so `watchingMoves` answers rightly even where there is no timer.
    GlobalPointer::watchMoves(watch);
    if (!m_movePoll) return;
    if (!watch) {
        m_movePoll->stop();
        return;
    }
    // Starting from the current position keeps the first tick from reporting a move made before
    // the watch began.
    m_lastPosition = QCursor::pos();
    m_movePoll->start();
}

bool X11GlobalPointer::leftHeld() const
{
    // This waits for a round trip to the server; the timer asks only after the position has
    // changed.
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root),
                                                               nullptr);
    const bool held = reply && (reply->mask & XCB_BUTTON_MASK_1);
    std::free(reply);
    return held;
}

void X11GlobalPointer::select(std::uint32_t bits)
{
    // Our own mask, for the master devices only; Qt's selections on the root are for all devices and stay.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, bits};
    // The request reads on past the head into `bits`: the head's length of 1 announces one 32-bit
    // mask word. A new mask replaces our previous one, so 0 ends the selection.
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    // xcb buffers requests; without the flush this one could sit unsent.
    xcb_flush(m_connection);
}

bool X11GlobalPointer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing
    // the type.
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_opcode) return false;
    switch (generic->event_type) {
    case XCB_INPUT_RAW_BUTTON_PRESS: {
        const auto detail = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event)->detail;
        if (detail == leftButton) emit pressed(Qt::LeftButton, QCursor::pos());
        else if (detail == rightButton) emit pressed(Qt::RightButton, QCursor::pos());
        // True ends the event's handling here, also for buttons that emit nothing.
        return true;
    }
    case XCB_INPUT_RAW_BUTTON_RELEASE:
        if (reinterpret_cast<const xcb_input_raw_button_release_event_t*>(event)->detail == leftButton) {
            emit released(QCursor::pos());
        }
        return true;
    default: return false;
    }
}

}  // namespace skerrow
