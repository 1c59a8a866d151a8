#pragma once

#include "Skerrow/Platform/ClipboardContent.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace skerrow {

/// The CLIPBOARD selection over an X connection of its own, used from one thread only: XFixes tells of each new
/// owner, and each content is asked for format by format, every answer within a deadline, large ones in
/// increments and never beyond the history's caps. An owner that never answers costs that thread the deadline,
/// nobody else.
class X11ClipboardReader {
public:
    struct Limits {
        std::size_t text;
        std::size_t image;
        /// For each answer of the owner, and for each increment of a large one.
        std::chrono::milliseconds answer{2000};
    };

    /// Runs on the reading thread with a new picture's PNG bytes; the name it was stored under, or nothing.
    using PictureStore = std::function<std::optional<std::string>(const std::string& png)>;

    explicit X11ClipboardReader(Limits limits) : m_limits(limits) {}
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    /// Connects and asks for the selection's owner changes; false without an X server or XFixes. A reader for
    /// pastes follows no owner changes: a new owner never cuts its read short.
    bool open(bool followOwners = true);
    /// Whether the X server tells which process made a window (the X-Resource extension).
    bool knowsOwners() const { return m_resource; }
    int descriptor() const;

    /// The events that came; true when the selection has had a new owner since the last call.
    bool takeOwnerChange();
    /// Reads what the current owner offers; nothing when a new owner came meanwhile (the next `takeOwnerChange`
    /// reports it) or `wake` became readable.
    std::optional<ClipboardContent> read(const PictureStore& storePicture);

    enum class Selection { clipboard, primary };
    enum class TextRead { ok, none, tooLarge, timedOut };
    /// The text a selection holds now, for a paste, at most `cap` bytes of UTF-8: asked for as UTF-8 first,
    /// then as Latin-1. `none` when there is no owner or it has no text.
    std::pair<TextRead, std::string> readText(Selection selection, std::size_t cap);

    /// Called for every new owner, as its event is seen.
    std::function<void()> onNewOwner;
    /// A descriptor that, once readable, cuts every wait short.
    int wake = -1;

private:
    enum class Status { ok, refused, timedOut, tooLarge, superseded };
    struct Transfer {
        Status status = Status::refused;
        std::string bytes;
    };

    bool makeWindow();
    xcb_atom_t atom(const char* name);
    std::string atomName(xcb_atom_t atom);
    Transfer transfer(xcb_atom_t target, std::size_t cap);
    Transfer convert(xcb_atom_t target, std::size_t cap);
    Transfer incremental(std::size_t hint, std::size_t cap);
    /// Waits for an event that `wanted` accepts; other events are handled on the way.
    xcb_generic_event_t* waitFor(const std::function<bool(xcb_generic_event_t*)>& wanted);
    void handle(xcb_generic_event_t* event);
    std::optional<std::string> ownerProgram(xcb_window_t owner, bool& ours);
    static void picture(ClipboardContent& content, const std::string& format, const std::string& bytes,
                        const PictureStore& storePicture);

    Limits m_limits;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    std::uint8_t m_fixesEvent = 0;
    bool m_resource = false;
    bool m_followOwners = true;
    bool m_ownerChanged = false;
    bool m_superseded = false;
    xcb_window_t m_owner = 0;
    xcb_atom_t m_clipboard = 0;
    xcb_atom_t m_primary = XCB_ATOM_PRIMARY;
    /// The selection the next transfer asks.
    xcb_atom_t m_selection = 0;
    xcb_atom_t m_property = 0;
    xcb_atom_t m_incr = 0;
    xcb_atom_t m_targets = 0;
    std::map<xcb_atom_t, std::string> m_names;
};

}  // namespace skerrow
