/*
 * Sends a file request to the desktop portal as an asynchronous D-Bus call and turns the signal
 * that comes later into a list of local paths. choose() keeps the caller's callback in m_pending
 * under the request path it predicts; the call's reply then leaves that entry alone, moves it to
 * the path the portal really used, or hands it to the fallback. Whichever of response() and
 * refused() removes the entry first is the one that answers it. The key in m_pending and the path
 * listened on must therefore change together.
 */
#include "Skerrow/Platform/PortalFileChooser.h"

#include "Skerrow/Platform/PortalRequest.h"

#include "Skerrow/Platform/QtText.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QList>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

namespace skerrow {
namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

/// One pattern of a filter: kind 0 is a glob.
struct PortalPattern {
    uint kind = 0;
    QString text;
};
/// A filter as the portal takes it: (sa(us)).
struct PortalFilter {
    QString name;
    QList<PortalPattern> patterns;
};

}  // namespace
}  // namespace skerrow

// The macro has to stand at global scope and ahead of the first use of the types in a QVariant, so
// the namespaces are closed here and opened again below.
Q_DECLARE_METATYPE(skerrow::PortalPattern)
Q_DECLARE_METATYPE(skerrow::PortalFilter)

namespace skerrow {
namespace {

// The order of the fields is the order on the wire, (us), so it must stay the same here, in the
// reading operator and in what the portal expects.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalPattern& pattern)
{
    argument.beginStructure();
    argument << pattern.kind << pattern.text;
    argument.endStructure();
    return argument;
}

// Filters are only sent, but qDBusRegisterMetaType needs the reading operator of a type as well as
// the writing one.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalPattern& pattern)
{
    argument.beginStructure();
    argument >> pattern.kind >> pattern.text;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter)
{
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

void registerTypes()
{
    // The static's initializer runs once per process, however many choosers are made. Without the
    // registration QtDBus could not marshal the filters option.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalPattern>();
        qDBusRegisterMetaType<QList<PortalPattern>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;
}

/// The portal's name for our window, which its dialog then belongs to: only X11 windows have one it knows
/// without more.
QString parentWindow(const DialogStage& stage)
{
    if (!stage.parent || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    // The window id is written in hexadecimal, as the portal reads it: id 255 gives "x11:ff".
    return QStringLiteral("x11:") + QString::number(stage.parent->winId(), 16);
}

/// The dialog's title: the request's, else the toolkit's own words for it, in the language its translations give.
QString title(const FileRequest& request)
{
    if (!request.title.empty()) return qtext(request.title);
    switch (request.kind) {
    case FileRequest::Kind::folder: return QCoreApplication::translate("QFileDialog", "Find Directory");
    case FileRequest::Kind::save: return QCoreApplication::translate("QFileDialog", "Save As");
    case FileRequest::Kind::files:
    case FileRequest::Kind::filesAndFolders: break;
    }
    return QCoreApplication::translate("QFileDialog", "Open");
}

/// A path as the portal takes it: bytes ending in a zero.
QByteArray pathBytes(const std::string& path)
{
    // The added zero counts in the array's size and so goes over the bus: "/tmp" is sent as five
    // bytes. The bytes are copied unconverted, so a path that is not valid UTF-8 stays intact.
    QByteArray bytes = QByteArray::fromStdString(path);
    bytes.append('\0');
    return bytes;
}

// Builds the options of either portal method; a key is left out where the request has nothing for
// it, which leaves that choice to the portal.
QVariantMap options(const FileRequest& request, const QString& token)
{
    QVariantMap out{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (request.kind != FileRequest::Kind::save) out.insert(QStringLiteral("multiple"), request.multiple);
    // The portal has no separate method for folders: a folder choice is OpenFile with this option
    // set.
    if (request.kind == FileRequest::Kind::folder) out.insert(QStringLiteral("directory"), true);
    if (!request.acceptLabel.empty()) out.insert(QStringLiteral("accept_label"), qtext(request.acceptLabel));
    if (!request.folder.empty()) out.insert(QStringLiteral("current_folder"), pathBytes(request.folder));
    if (request.kind == FileRequest::Kind::save && !request.name.empty()) {
        out.insert(QStringLiteral("current_name"), qtext(request.name));
    }
    if (!request.filters.empty()) {
        QList<PortalFilter> filters;
        for (const auto& filter : request.filters) {
            PortalFilter each{qtext(filter.name), {}};
            // A filter "Images" with *.png and *.jpg becomes ("Images", [(0, "*.png"), (0,
            // "*.jpg")]).
            for (const auto& pattern : filter.patterns) each.patterns.append({0, qtext(pattern)});
            filters.append(each);
        }
        out.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    }
    return out;
}

/// The local paths among the chosen addresses.
std::vector<std::string> chosenPaths(const QVariantMap& results)
{
    std::vector<std::string> paths;
    for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

}  // namespace

// The fallback is held by reference and must outlive the chooser.
PortalFileChooser::PortalFileChooser(QDBusConnection bus, FileChooser& fallback, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_fallback(fallback)
{
    registerTypes();
}

// The slot takes the whole message rather than its arguments, because response() needs the path it
// came from to find the entry.
void PortalFileChooser::listen(const QString& requestPath)
{
    m_bus.connect(service, requestPath, requestInterface, QStringLiteral("Response"), this,
                  SLOT(response(QDBusMessage)));
}

// Qt ends a D-Bus signal connection only when given the same arguments as at connect, so this call
// must mirror the one in listen().
void PortalFileChooser::stopListening(const QString& requestPath)
{
    m_bus.disconnect(service, requestPath, requestInterface, QStringLiteral("Response"), this,
                     SLOT(response(QDBusMessage)));
}

void PortalFileChooser::choose(const FileRequest& request, const DialogStage& stage, Answer done)
{
    if (request.kind == FileRequest::Kind::filesAndFolders || !m_bus.isConnected()) {
        m_fallback.choose(request, stage, std::move(done));
        return;
    }
    // A new number for each call keeps dialogs open at the same time apart: brimlet1, then
    // brimlet2, each with its own request path.
    const QString token = QStringLiteral("brimlet%1").arg(++m_tokens);
    const QString expected = portalRequestPath(m_bus, token);
    // Listening before the call: the answer may come before the call's reply is read.
    listen(expected);
    // The entry has to exist before the call goes out, or an early Response would find nobody to
    // answer. It holds copies of the request and stage, which refused() needs for the fallback.
    m_pending.emplace(expected, Pending{request, stage, std::move(done)});
    const QString method = request.kind == FileRequest::Kind::save ? QStringLiteral("SaveFile")
                                                                   : QStringLiteral("OpenFile");
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call << parentWindow(stage) << title(request) << options(request, token);
    // As a child of the chooser the watcher goes with it, and so does the callback below.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, expected](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> handle = *finished;
        // A timeout or a reply without an object path counts as an error too.
        if (handle.isError()) refused(expected);
        else taken(expected, handle.value().path());
    });
}

void PortalFileChooser::taken(const QString& expected, const QString& actual)
{
    if (actual == expected) return;
    const auto found = m_pending.find(expected);
    // The entry is gone when its Response was handled before this reply was read.
    if (found == m_pending.end()) return;
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    stopListening(expected);
    listen(actual);
    m_pending.emplace(actual, std::move(pending));
}

void PortalFileChooser::refused(const QString& expected)
{
    const auto found = m_pending.find(expected);
    if (found == m_pending.end()) return;
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    stopListening(expected);
    // The fallback gets the original request and the same callback, so the caller need not know
    // that the portal refused.
    m_fallback.choose(pending.request, pending.stage, std::move(pending.done));
}

void PortalFileChooser::response(const QDBusMessage& message)
{
    const auto found = m_pending.find(message.path());
    if (found == m_pending.end()) return;
    Pending pending = std::move(found->second);
    // The entry goes before the callback runs, so a repeated Response finds nothing and the
    // callback may itself call choose().
    m_pending.erase(found);
    stopListening(message.path());
    const QList<QVariant> arguments = message.arguments();
    // 0 is a choice; 1 the user's cancel; 2 any other end, the window closed among them.
    const bool chosen = arguments.size() >= 2 && arguments[0].toUInt() == 0;
    pending.done(chosen ? chosenPaths(qdbus_cast<QVariantMap>(arguments[1])) : std::vector<std::string>());
}

}  // namespace skerrow
