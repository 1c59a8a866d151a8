/*
 * Reads another X client's selection over an xcb connection of its own, giving up on an owner that
 * stays silent. A read asks for a format through transfer(), which has convert() request it and
 * take the answer whole or, through incremental(), in pieces, with waitFor() as the one place that
 * waits for the owner. Owner changes reach handle(), which marks the running read as superseded,
 * so old content is dropped rather than mixed with new. open() has to succeed before anything is
 * read, and a transfer that is cut short replaces the window that answers are delivered to.
 */
#include "Skerrow/Platform/X11ClipboardReader.h"

#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Features/Clipboard/ClipboardTargets.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <xcb/res.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// The list of formats and a file list are small; anything larger is no honest answer.
constexpr std::size_t maxTargets = 64 * 1024;
constexpr std::size_t maxFileList = 1024 * 1024;
// A password hint longer than this ends as tooLarge, and read() then goes on as if the hint had no
// value.
constexpr std::size_t maxHint = 256;

// xcb allocates replies with malloc, so they have to go back through free; the default delete of
// unique_ptr would be wrong for them.
struct Freed {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, Freed>;

// Tries the executable's link first and the kernel's short name second, since comm is cut to 15
// characters. Gives nothing when neither can be read, for instance because the process has ended.
std::optional<std::string> programOf(std::uint32_t pid)
{
    const std::string process = "/proc/" + std::to_string(pid);
    // readlink writes no terminator and returns the length, so the path is built from that length
    // and not from a C string.
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink((process + "/exe").c_str(), target.data(), target.size() - 1);
    if (length > 0) {
        std::string path(target.data(), static_cast<std::size_t>(length));
        constexpr std::string_view deleted = " (deleted)";
        // The kernel adds this suffix once the file is replaced or removed, as an update does to a
        // running program: "/usr/bin/foo (deleted)" is cut from 22 to 12 characters, leaving
        // "/usr/bin/foo".
        if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
        if (std::string name = lastPathComponent(path); !name.empty()) return name;
    }
    // Another user's process hides its executable, not its name.
    std::ifstream comm(process + "/comm");
    std::string name;
    if (std::getline(comm, name) && !name.empty()) return name;
    return std::nullopt;
}

}  // namespace

X11ClipboardReader::~X11ClipboardReader()
{
    // xcb_connect returns an object even when it fails, and that too has to be disconnected, so
    // this also covers an open() that returned false. The server destroys the window along with
    // the connection.
    if (m_connection) xcb_disconnect(m_connection);
}

// False means the reader cannot be used: no server, no XFixes, or a window that could not be sent.
// The connection is kept until the destructor in that case too.
bool X11ClipboardReader::open(bool followOwners)
{
    m_followOwners = followOwners;
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection) != 0) return false;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (!fixes || !fixes->present) return false;
    m_fixesEvent = fixes->first_event;
    // XFixes wants the version negotiated before its other requests, so this has to come before
    // makeWindow() subscribes to owner changes.
    Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version) return false;
    const xcb_query_extension_reply_t* resource = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (resource && resource->present) {
        Reply<xcb_res_query_version_reply_t> res(
            xcb_res_query_version_reply(m_connection, xcb_res_query_version(m_connection, 1, 2), nullptr));
        // Asking which process a client belongs to came with version 1.2 of the X-Resource
        // extension. With an older one ownerProgram() names nobody, and reading still works.
        m_resource = res && (res->server_major > 1 || res->server_minor >= 2);
    }
    m_clipboard = atom("CLIPBOARD");
    // The clipboard is the selection at rest; readText() may switch to the primary one and puts
    // this back before it returns.
    m_selection = m_clipboard;
    m_property = atom("BRIMLET_CLIPBOARD");
    m_incr = atom("INCR");
    m_targets = atom("TARGETS");
    return makeWindow();
}

int X11ClipboardReader::descriptor() const { return m_connection ? xcb_get_file_descriptor(m_connection) : -1; }

// Runs once from open() and again after each transfer given up midway. False when the requests
// could not be written to the server.
bool X11ClipboardReader::makeWindow()
{
    // A transfer cut short may still be answered; a new window leaves the late answer nowhere to land.
    if (m_window) xcb_destroy_window(m_connection, m_window);
    m_window = xcb_generate_id(m_connection);
    // The values have to follow the order of their mask bits, override-redirect before event mask.
    // Property changes are selected because incremental() learns of each new piece through them.
    // The window is never mapped.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    if (m_followOwners) {
        // The subscription belongs to the window and ends with it, so each new window has to
        // subscribe again. Without it handle() would see no later owner.
        xcb_xfixes_select_selection_input(m_connection, m_window, m_clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    return xcb_flush(m_connection) > 0;
}

xcb_atom_t X11ClipboardReader::atom(const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    // The atom is created when the server does not know the name yet, so XCB_ATOM_NONE here means
    // that the request failed.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// An atom keeps its name as long as the server runs, so each one is asked for once. A failed
// lookup is remembered as an empty name, which read() skips.
std::string X11ClipboardReader::atomName(xcb_atom_t atom)
{
    if (const auto known = m_names.find(atom); known != m_names.end()) return known->second;
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    std::string name;
    if (reply) {
        name.assign(xcb_get_atom_name_name(reply.get()),
                    static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    }
    m_names[atom] = name;
    return name;
}

// Drains what has arrived without waiting. Several changes since the last call give a single true,
// and the next call gives false unless another came.
bool X11ClipboardReader::takeOwnerChange()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
    return std::exchange(m_ownerChanged, false);
}

void X11ClipboardReader::handle(xcb_generic_event_t* event)
{
    // The top bit only tells that an event was sent by a client, so it is masked off before
    // comparing. XFixes events are numbered from a base the server picks, read in open().
    if ((event->response_type & 0x7F) != m_fixesEvent + XCB_XFIXES_SELECTION_NOTIFY) return;
    const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != m_clipboard) return;
    m_owner = notify->owner;
    m_ownerChanged = true;
    // Stops a transfer in progress: waitFor() returns at its next check, and transfer() throws
    // away an answer that had already come.
    m_superseded = true;
    if (onNewOwner) onNewOwner();
}

// Returns the first event that `wanted` accepts, which the caller has to free, or null on timeout,
// a lost connection, a new owner or a wake. Other events pass through handle(), so owner changes
// are noticed during a transfer too. Each call starts a fresh deadline.
xcb_generic_event_t* X11ClipboardReader::waitFor(const std::function<bool(xcb_generic_event_t*)>& wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + m_limits.answer;
    for (;;) {
        // The queue is emptied before poll, because xcb may already have read events from the
        // socket, and poll would not report those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if (wanted(event)) return event;
            handle(event);
            std::free(event);
        }
        if (m_superseded || xcb_connection_has_error(m_connection) != 0) return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return nullptr;
        // Without a wake descriptor only the first entry is passed, and the second keeps its zero
        // revents. The milliseconds left are rounded down, so one is added: with 1.7 ms left the
        // count is 1 and poll waits up to 2, rather than waking just short of the deadline.
        std::array<pollfd, 2> fds = {pollfd{descriptor(), POLLIN, 0}, pollfd{wake, POLLIN, 0}};
        ::poll(fds.data(), wake >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1);
        if (wake >= 0 && (fds[1].revents & POLLIN)) {
            // The byte is not read, so the descriptor stays readable and a later wait ends at once
            // as well.
            m_superseded = true;
            return nullptr;
        }
    }
}

X11ClipboardReader::Transfer X11ClipboardReader::transfer(xcb_atom_t target, std::size_t cap)
{
    Transfer done = convert(target, cap);
    // A new owner seen on the way makes whatever came an answer for the content before it.
    if (m_superseded) done = {Status::superseded, {}};
    return done;
}

// One request to the owner, answered whole, in pieces or not at all. `cap` is checked against the
// announced size before the bytes are fetched, so an oversized answer is not copied into this
// process.
X11ClipboardReader::Transfer X11ClipboardReader::convert(xcb_atom_t target, std::size_t cap)
{
    // Whatever an earlier transfer left in the property goes first, or it could be taken for this
    // answer.
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_convert_selection(m_connection, m_window, m_selection, target, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    xcb_generic_event_t* event = waitFor([this, target](xcb_generic_event_t* e) {
        if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
        const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(e);
        // All three have to match, so that an answer to some other request is not taken for this
        // one.
        return notify->requestor == m_window && notify->selection == m_selection && notify->target == target;
    });
    if (!event) {
        // The status is settled before the window is replaced; the new window then keeps a late
        // answer from reaching the next transfer.
        const Status status = m_superseded ? Status::superseded : Status::timedOut;
        makeWindow();
        return {status, {}};
    }
    const xcb_atom_t property = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
    std::free(event);
    // An owner that cannot supply the format answers with no property. This is a normal reply, so
    // the window stays.
    if (property == XCB_NONE) return {Status::refused, {}};

    // Reads one 4-byte unit without deleting: enough for the type, the size hint of an INCR
    // answer, and the count of bytes still to come.
    Reply<xcb_get_property_reply_t> head(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    if (!head || head->type == XCB_ATOM_NONE) return {Status::refused, {}};
    if (head->type == m_incr) {
        std::size_t hint = 0;
        if (xcb_get_property_value_length(head.get()) >= 4) {
            hint = *static_cast<const std::uint32_t*>(xcb_get_property_value(head.get()));
        }
        // Deleting the INCR property is the signal for the owner to send its first piece. The
        // notice of the INCR property itself came before the selection answer and was dropped in
        // waitFor(), so it is not mistaken for a piece.
        xcb_delete_property(m_connection, m_window, m_property);
        xcb_flush(m_connection);
        return incremental(hint, cap);
    }
    // For a 10-byte text the first read returned 4 bytes with 6 after them, 10 in all. Lengths are
    // requested in 4-byte units, rounded up, so the full read asks for (10 + 3) / 4 = 3.
    const std::size_t total = static_cast<std::size_t>(xcb_get_property_value_length(head.get())) +
                              static_cast<std::size_t>(head->bytes_after);
    if (total > cap) {
        xcb_delete_property(m_connection, m_window, m_property);
        return {Status::tooLarge, {}};
    }
    Reply<xcb_get_property_reply_t> whole(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                static_cast<std::uint32_t>((total + 3) / 4)),
                               nullptr));
    if (!whole) return {Status::refused, {}};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(whole.get()));
    return {Status::ok, std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(whole.get())))};
}

// Collects pieces until an empty one marks the end. The answer time applies to each piece, not to
// the whole. The ways out before that end replace the window, since the owner may still be
// sending.
X11ClipboardReader::Transfer X11ClipboardReader::incremental(std::size_t hint, std::size_t cap)
{
    // The hint is only a lower bound given by the owner, so it can refuse early but never replaces
    // the check on each piece.
    if (hint > cap) {
        makeWindow();
        return {Status::tooLarge, {}};
    }
    std::string bytes;
    for (;;) {
        xcb_generic_event_t* event = waitFor([this](xcb_generic_event_t* e) {
            if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(e);
            // Deleting a piece raises a property event too; only a new value means that the owner
            // has written something.
            return notify->window == m_window && notify->atom == m_property && notify->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!event) {
            const Status status = m_superseded ? Status::superseded : Status::timedOut;
            makeWindow();
            return {status, {}};
        }
        std::free(event);
        Reply<xcb_get_property_reply_t> head(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr));
        if (!head) {
            makeWindow();
            return {Status::refused, {}};
        }
        // A read of length zero returns no data, so bytes_after is the size of the whole piece.
        const std::size_t size = head->bytes_after;
        if (size == 0) {
            xcb_delete_property(m_connection, m_window, m_property);
            xcb_flush(m_connection);
            return {Status::ok, std::move(bytes)};
        }
        // With a cap of 10 and 6 bytes held, a piece of 4 still fits and one of 5 ends the
        // transfer; what was collected is dropped.
        if (bytes.size() + size > cap) {
            makeWindow();
            return {Status::tooLarge, {}};
        }
        // Reading it all deletes it, which asks the owner for the next piece.
        Reply<xcb_get_property_reply_t> piece(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    static_cast<std::uint32_t>((size + 3) / 4)),
                                   nullptr));
        if (!piece) {
            makeWindow();
            return {Status::refused, {}};
        }
        bytes.append(static_cast<const char*>(xcb_get_property_value(piece.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(piece.get())));
        xcb_flush(m_connection);
    }
}

// Asks the server which local process made the window. `ours` is true only when that process is
// this one; when no process id is reported it stays false and no name is returned.
std::optional<std::string> X11ClipboardReader::ownerProgram(xcb_window_t owner, bool& ours)
{
    ours = false;
    if (!m_resource || owner == XCB_NONE) return std::nullopt;
    xcb_res_client_id_spec_t wanted{owner, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    Reply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids(m_connection, 1, &wanted), nullptr));
    if (!reply) return std::nullopt;
    std::optional<std::uint32_t> pid;
    for (auto id = xcb_res_query_client_ids_ids_iterator(reply.get()); id.rem > 0; xcb_res_client_id_value_next(&id)) {
        if ((id.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
            xcb_res_client_id_value_value_length(id.data) == 1) {
            pid = *xcb_res_client_id_value_value(id.data);
        }
    }
    if (!pid) return std::nullopt;
    ours = *pid == static_cast<std::uint32_t>(::getpid());
    return programOf(*pid);
}

// Asks the server for the current owner instead of using m_owner, so it also works on a reader
// opened without following owners.
std::pair<X11ClipboardReader::TextRead, std::string> X11ClipboardReader::readText(Selection selection, std::size_t cap)
{
    // A mark left by an earlier owner change would make the first wait give up at once.
    m_superseded = false;
    m_selection = selection == Selection::primary ? m_primary : m_clipboard;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    std::pair<TextRead, std::string> read{TextRead::none, {}};
    if (owner && owner->owner != XCB_NONE) {
        for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"}) {
            Transfer text = transfer(atom(target), cap);
            if (text.status == Status::tooLarge) read.first = TextRead::tooLarge;
            // A read cut short by a new owner or a wake is reported as timed out too, as TextRead
            // has no separate outcome for it here.
            if (text.status == Status::timedOut || text.status == Status::superseded) read.first = TextRead::timedOut;
            if (text.status == Status::ok) {
                const QByteArray bytes = QByteArray::fromStdString(text.bytes);
                const QString decoded = ClipboardTargets::isLatin1(target) ? QString::fromLatin1(bytes)
                                                                           : QString::fromUtf8(bytes);
                read = {TextRead::ok, decoded.toUtf8().toStdString()};
            }
            // Only a refusal moves on to the next format. An owner that is silent or whose text is
            // too large is not asked again, so a silent one costs one wait and not three.
            if (text.status != Status::refused) break;
        }
    }
    m_selection = m_clipboard;
    return read;
}

// Nothing is returned when a newer owner made the read pointless; an empty content means that
// there was no owner or nothing usable. Files are tried before text and text before a picture, and
// the first that yields something ends the read.
std::optional<ClipboardContent> X11ClipboardReader::read(const PictureStore& storePicture)
{
    m_superseded = false;
    ClipboardContent content;
    if (m_owner == XCB_NONE) return content;
    bool ours = false;
    content.sourceApp = ownerProgram(m_owner, ours);
    if (ours) {
        content.ours = true;
        return content;
    }
    const Transfer list = transfer(m_targets, maxTargets);
    if (list.status == Status::superseded) return std::nullopt;
    // Silence on the list of formats is recorded and ends the read, so no further waits are spent
    // on this owner. A refusal goes on with an empty list.
    if (list.status == Status::timedOut) {
        content.answered = false;
        return content;
    }
    std::vector<std::string> targets;
    // The list is an array of 4-byte atoms, and a trailing fragment is ignored: 10 bytes give two
    // atoms. memcpy is used because the string's bytes need not be aligned for a 32-bit read.
    for (std::size_t at = 0; at + 4 <= list.bytes.size(); at += 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, list.bytes.data() + at, 4);
        if (std::string name = atomName(value); !name.empty()) targets.push_back(std::move(name));
    }
    // The marker also recognises our own content when the owner's process could not be determined.
    if (std::find(targets.begin(), targets.end(), ClipboardTargets::ownMarker) != targets.end()) {
        content.ours = true;
        return content;
    }
    std::optional<std::string> hint;
    if (std::find(targets.begin(), targets.end(), ClipboardTargets::passwordHint) != targets.end()) {
        const Transfer value = transfer(atom(ClipboardTargets::passwordHint.data()), maxHint);
        if (value.status == Status::superseded) return std::nullopt;
        if (value.status == Status::ok) hint = value.bytes;
    }
    content.types = ClipboardTargets::typeNames(targets, hint);
    // A secret is never read, not even into memory.
    if (Clipboard::shouldIgnore(content.types, std::nullopt, {})) return content;

    if (const auto format = ClipboardTargets::filesTarget(targets)) {
        const Transfer files = transfer(atom(format->c_str()), maxFileList);
        if (files.status == Status::superseded) return std::nullopt;
        if (files.status == Status::ok) content.paths = ClipboardTargets::filePaths(*format, files.bytes);
        // A file list that was refused, timed out or held no paths falls through to the text.
        if (!content.paths.empty()) return content;
    }
    if (const auto format = ClipboardTargets::textTarget(targets)) {
        const Transfer text = transfer(atom(format->c_str()), m_limits.text);
        if (text.status == Status::superseded) return std::nullopt;
        if (text.status == Status::tooLarge) content.textTooLong = true;
        if (text.status == Status::ok) {
            const QByteArray bytes = QByteArray::fromStdString(text.bytes);
            // Bytes that are no UTF-8 become replacement characters rather than a history that cannot be written.
            const QString decoded = ClipboardTargets::isLatin1(*format) ? QString::fromLatin1(bytes)
                                                                        : QString::fromUtf8(bytes);
            content.text = decoded.toUtf8().toStdString();
        }
        // Text over the limit ends the read as well, so a picture offered beside it is not taken
        // in its place. An empty text still counts as text.
        if (content.text || content.textTooLong) return content;
    }
    if (const auto format = ClipboardTargets::imageTarget(targets)) {
        const Transfer image = transfer(atom(format->c_str()), m_limits.image);
        if (image.status == Status::superseded) return std::nullopt;
        if (image.status == Status::ok) picture(content, *format, image.bytes, storePicture);
    }
    return content;
}

// Brings the picture to PNG and fills in its digest, size and stored form. PNG bytes are kept as
// they came; anything else is decoded as TIFF, and if that or the encoding fails the content is
// left untouched.
void X11ClipboardReader::picture(ClipboardContent& content, const std::string& format, const std::string& bytes,
                                 const PictureStore& storePicture)
{
    QByteArray png;
    if (format == "image/png") {
        png = QByteArray::fromStdString(bytes);
    } else {
        const QImage image = QImage::fromData(QByteArray::fromStdString(bytes), "TIFF");
        if (image.isNull()) return;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!image.save(&out, "PNG")) return;
    }
    // The digest covers the PNG bytes handed to the store, not the pixels, so the same image
    // encoded differently gets another digest.
    content.pngDigest = QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex().toStdString();
    QBuffer in(&png);
    QImageReader reader(&in, "PNG");
    // The size comes from the header without decoding the pixels. When it cannot be read the
    // dimensions stay unset, but the digest and the stored picture are still filled in.
    if (const QSize size = reader.size(); size.isValid()) {
        content.pngWidth = size.width();
        content.pngHeight = size.height();
    }
    if (storePicture) content.storedPicture = storePicture(png.toStdString());
}

}  // namespace skerrow
