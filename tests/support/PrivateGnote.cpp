/*
 * Talks to a Gnote that the private bus starts on demand. Every remote-control request goes
 * through call(), which blocks on the test's own connection, so the first request also launches
 * the program. On destruction the process is found by asking the bus who owns its name, and is
 * ended while that connection is still open.
 */
#include "tests/support/PrivateGnote.h"

#include "tests/support/QtTestSupport.h"

#include <QDBusMessage>
#include <QDBusReply>

#include <csignal>

namespace skerrow::test {
namespace {

const QString service = QStringLiteral("org.gnome.Gnote");

}  // namespace

// connect() runs here during member initialisation and uses both m_bus and m_names, so those two
// must stay declared before m_test.
PrivateGnote::PrivateGnote(const std::filesystem::path& folder)
    : m_bus(folder), m_test(connect(QStringLiteral("gnote-test")))
{
}

PrivateGnote::~PrivateGnote()
{
    // The Gnote the bus started would outlive it, on the test's display.
    const auto bus = QStringLiteral("org.freedesktop.DBus");
    auto ask = QDBusMessage::createMethodCall(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                              QStringLiteral("GetConnectionUnixProcessID"));
    ask << service;
    const QDBusReply<uint> pid = m_test.call(ask, QDBus::Block, 5000);
    // If Gnote was never started, its name has no owner and the bus replies with an error, so
    // nothing is signalled. The bound also keeps out 0, which kill() takes as the caller's whole
    // process group.
    if (pid.isValid() && pid.value() > 1) {
        ::kill(pid_t(pid.value()), SIGTERM);
        // Signal 0 delivers nothing and only tests whether the process still exists.
        waitUntil([&] { return ::kill(pid_t(pid.value()), 0) != 0; }, 10000);
    }
    for (const QString& name : m_names) QDBusConnection::disconnectFromBus(name);
}

QDBusConnection PrivateGnote::connect(const QString& name)
{
    // A name stands for one connection in the whole process: each bus gets its own.
    m_names << name + QLatin1Char(' ') + m_bus.address();
    return QDBusConnection::connectToBus(m_bus.address(), m_names.back());
}

std::optional<QVariant> PrivateGnote::call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, QStringLiteral("/org/gnome/Gnote/RemoteControl"),
                                                          QStringLiteral("org.gnome.Gnote.RemoteControl"), method);
    message.setArguments(arguments);
    QDBusMessage reply;
    // Started by this call, Gnote owns its name a moment before its remote control is there.
    waitUntil(
        [&] {
            reply = m_test.call(message, QDBus::Block, 20000);
            return reply.type() != QDBusMessage::ErrorMessage ||
                   reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
        },
        20000);
    if (reply.type() == QDBusMessage::ErrorMessage) return std::nullopt;
    // A method that returns no value gives an invalid QVariant here, which still differs from the
    // nullopt of an error.
    return reply.arguments().value(0);
}

std::vector<std::string> PrivateGnote::titles()
{
    std::vector<std::string> titles;
    // A failed listing gives no titles, while a failed title lookup gives an empty string in its
    // place.
    for (const QString& uri : call(QStringLiteral("ListAllNotes")).value_or(QVariant()).toStringList())
        titles.push_back(call(QStringLiteral("GetNoteTitle"), {uri}).value_or(QVariant()).toString().toStdString());
    return titles;
}

std::string PrivateGnote::contents(const std::string& uri)
{
    return call(QStringLiteral("GetNoteContents"), {QString::fromStdString(uri)})
        .value_or(QVariant())
        .toString()
        .toStdString();
}

}  // namespace skerrow::test
