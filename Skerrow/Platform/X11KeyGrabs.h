#pragma once

#include "Skerrow/Platform/KeyGrabs.h"

#include <QAbstractNativeEventFilter>

#include <array>
#include <cstdint>
#include <map>
#include <utility>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace skerrow {

/// Key grabs on the X root window, through the application's own X connection. Each combination is grabbed
/// also with Caps Lock and Num Lock on, so those locks never swallow a press, and a key held down counts as one
/// press, not one per auto-repeat; a new keyboard map moves the grabs with the keys. Without an X display (another platform plugin) every grab is unavailable.
class X11KeyGrabs : public KeyGrabs, public QAbstractNativeEventFilter {
public:
    X11KeyGrabs();
    ~X11KeyGrabs() override;

    Grab grab(const KeyCombo& combo) override;
    void release(const KeyCombo& combo) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    /// The X key code and modifier mask of a taken combination.
    using Grabbed = std::pair<std::uint8_t, std::uint16_t>;

    void ungrab(const Grabbed& grabbed);
    /// Takes every combination again after the keyboard map changed.
    void grabAgain();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    _XCBKeySymbols* m_symbols = nullptr;
    /// Caps Lock and Num Lock, alone and together, as modifier bits of this keymap.
    std::array<std::uint16_t, 4> m_lockVariants{};
    std::map<Grabbed, KeyCombo> m_grabbed;
    /// Grabbed keys down now, with the server time of their last press or repeat.
    std::map<std::uint8_t, std::uint32_t> m_down;
    /// The key released last and when: a press at that very time is the auto-repeat of a server that reports
    /// repeats as release and press.
    std::pair<std::uint8_t, std::uint32_t> m_lastRelease{0, 0};
};

}  // namespace skerrow
