/*
 * Turns key combinations into passive grabs on the root window and reports their presses through
 * onPress. A combination becomes a key code and modifier mask, which is both what the server is
 * asked for and the key under which m_grabbed finds the combination again when an event arrives.
 * Events come through Qt's native event filter on the application's connection, which also brings
 * the keyboard map changes that make every grab move. The lock variants in use must stay the same
 * between a grab and its ungrab.
 */
#include "Skerrow/Platform/X11KeyGrabs.h"

#include "Skerrow/Platform/KeyCodes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/keysym.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(grabLog, "com.vardel.brimlet.hotkeys")

/// The modifiers a press is matched on; the locks and the other mod bits are left out.
constexpr std::uint16_t matchedModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// The X protocol's Access error, given when another client already holds the same key and
// modifiers.
constexpr std::uint8_t badAccess = 10;
/// Auto-repeats follow each other far faster; a press this long after the last one is a new press even if the
/// key's release went missing.
constexpr std::uint32_t repeatGapMs = 1000;

// Control with option, for example, gives 4 | 8 = 12.
std::uint16_t modifierMask(const std::set<KeyCombo::Modifier>& modifiers)
{
    std::uint16_t mask = 0;
    for (const KeyCombo::Modifier modifier : modifiers) {
        switch (modifier) {
        case KeyCombo::Modifier::control: mask |= XCB_MOD_MASK_CONTROL; break;
        case KeyCombo::Modifier::option: mask |= XCB_MOD_MASK_1; break;
        case KeyCombo::Modifier::shift: mask |= XCB_MOD_MASK_SHIFT; break;
        case KeyCombo::Modifier::command: mask |= XCB_MOD_MASK_4; break;
        }
    }
    return mask;
}

/// The modifier bit Num Lock sets on this keymap; Mod2, as on every common keymap, when it cannot be told.
std::uint16_t numLockMask(xcb_connection_t* connection, xcb_key_symbols_t* symbols)
{
    xcb_keycode_t* numLock = xcb_key_symbols_get_keycode(symbols, XK_Num_Lock);
    xcb_get_modifier_mapping_reply_t* mapping = xcb_get_modifier_mapping_reply(
        connection, xcb_get_modifier_mapping(connection), nullptr);
    std::uint16_t mask = XCB_MOD_MASK_2;
    if (numLock && mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
        const int perModifier = mapping->keycodes_per_modifier;
        // The mapping is a table of eight rows, one per modifier, each perModifier codes long and
        // padded with zeroes. A Num Lock code found in row 4 gives 1 << 4 = 16, which is Mod2.
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                for (const xcb_keycode_t* n = numLock; code && *n != XCB_NO_SYMBOL; ++n) {
                    if (*n == code) mask = static_cast<std::uint16_t>(1 << modifier);
                }
            }
        }
    }
    std::free(mapping);
    std::free(numLock);
    return mask;
}

}  // namespace

X11KeyGrabs::X11KeyGrabs()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCInfo(grabLog, "global hotkeys unavailable: no X11 display");
        return;
    }
    m_connection = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    const std::uint16_t numLock = numLockMask(m_connection, m_symbols);
    // A grab matches the modifier state exactly, so every lock state needs its own: with Num Lock
    // on Mod2 these are 0, 2, 16 and 18.
    m_lockVariants = {0, XCB_MOD_MASK_LOCK, numLock, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    // Reached only with a connection, so the filter and grabAgain can use m_connection and
    // m_symbols unchecked.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrabs::~X11KeyGrabs()
{
    if (!m_connection) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [grabbed, combo] : m_grabbed) ungrab(grabbed);
    xcb_flush(m_connection);
    xcb_key_symbols_free(m_symbols);
}

// All or nothing: the combination is taken only when all four lock variants were granted, and is
// recorded in m_grabbed only then.
KeyGrabs::Grab X11KeyGrabs::grab(const KeyCombo& combo)
{
    if (!m_connection) return Grab::unavailable;
    const auto keysym = KeyCodes::keysym(combo.keyCode);
    if (!keysym) return Grab::unavailable;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, *keysym);
    const std::uint8_t keycode = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    if (keycode == XCB_NO_SYMBOL) {
        qCInfo(grabLog, "no key for %s on this keyboard", combo.stored().c_str());
        return Grab::unavailable;
    }
    const Grabbed grabbed{keycode, modifierMask(combo.modifiers)};
    // Already held, so nothing is asked of the server again.
    if (m_grabbed.contains(grabbed)) return Grab::taken;

    // All four requests are sent before the first answer is waited for.
    std::array<xcb_void_cookie_t, 4> cookies{};
    for (std::size_t i = 0; i < m_lockVariants.size(); ++i) {
        // Not owner events: a press while our own window has the keyboard still reaches the root as a hotkey.
        cookies[i] = xcb_grab_key_checked(m_connection, 0, m_root, grabbed.second | m_lockVariants[i], keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    std::optional<std::uint8_t> failure;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            // An access error outranks the others, whatever the order: errors 2, 10, 2 leave 10,
            // and the caller learns that another client has the key.
            if (!failure || error->error_code == badAccess) failure = error->error_code;
            std::free(error);
        }
    }
    if (failure) {
        // Ungrabbing a variant another client holds leaves its grab alone: only our own go.
        ungrab(grabbed);
        xcb_flush(m_connection);
        return *failure == badAccess ? Grab::heldElsewhere : Grab::unavailable;
    }
    m_grabbed.emplace(grabbed, combo);
    return Grab::taken;
}

void X11KeyGrabs::grabAgain()
{
    // The keys may sit on other key codes now, and Num Lock on another modifier.
    std::vector<KeyCombo> combos;
    // Ungrabbing needs the old key codes and the old lock variants, so it comes before both are
    // replaced.
    for (const auto& [grabbed, combo] : m_grabbed) {
        ungrab(grabbed);
        combos.push_back(combo);
    }
    // Left filled, this map could make grab answer taken without asking the server. A combination
    // that fails below stays out of it and is no longer held.
    m_grabbed.clear();
    // These entries are filed under key codes of the old map.
    m_down.clear();
    const std::uint16_t numLock = numLockMask(m_connection, m_symbols);
    m_lockVariants = {0, XCB_MOD_MASK_LOCK, numLock, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    for (const KeyCombo& combo : combos) {
        if (grab(combo) != Grab::taken) qCWarning(grabLog, "lost %s with the new keyboard map", combo.stored().c_str());
    }
    xcb_flush(m_connection);
}

void X11KeyGrabs::release(const KeyCombo& combo)
{
    for (auto it = m_grabbed.begin(); it != m_grabbed.end(); ++it) {
        if (it->second != combo) continue;
        // The entry's key is still needed here, so erasing comes last. A combination that is not
        // held falls through the loop with no effect.
        ungrab(it->first);
        xcb_flush(m_connection);
        m_grabbed.erase(it);
        return;
    }
}

void X11KeyGrabs::ungrab(const Grabbed& grabbed)
{
    for (const std::uint16_t variant : m_lockVariants) {
        xcb_ungrab_key(m_connection, grabbed.first, m_root, grabbed.second | variant);
    }
}

bool X11KeyGrabs::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        auto* notify = static_cast<xcb_mapping_notify_event_t*>(message);
        // The symbols must be fresh before grabAgain looks up key codes in them. The event is then
        // left for Qt, which has its own keymap to update.
        xcb_refresh_keyboard_mapping(m_symbols, notify);
        if (notify->request != XCB_MAPPING_POINTER) grabAgain();
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->event != m_root) return false;
    if (type == XCB_KEY_RELEASE) {
        // Matched on the key code alone, since the modifiers may be let go before the key. A
        // release is swallowed only if its press was.
        const bool ours = m_down.erase(key->detail) > 0;
        if (ours) m_lastRelease = {key->detail, key->time};
        return ours;
    }
    // With Control, Caps Lock and Num Lock on Mod2 the state is 4 + 2 + 16 = 22, and the mask
    // leaves 4, the same value grab stored.
    const auto found = m_grabbed.find({key->detail, static_cast<std::uint16_t>(key->state & matchedModifiers)});
    if (found == m_grabbed.end()) return false;
    const auto down = m_down.find(key->detail);
    // After a press at 5000, one at 5030 is a repeat and one at 6500 is new. The unsigned
    // difference stays right when the server's time wraps around.
    const bool repeat = (down != m_down.end() && key->time - down->second < repeatGapMs) ||
                        m_lastRelease == std::pair(key->detail, key->time);
    // Renewed on repeats too, so a key held for longer than the gap still counts as one press.
    m_down[key->detail] = key->time;
    if (!repeat && onPress) {
        // A copy, because onPress may lead to release, which erases the entry this would refer to.
        const KeyCombo combo = found->second;
        onPress(combo);
    }
    return true;
}

}  // namespace skerrow
