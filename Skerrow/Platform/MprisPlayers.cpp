/*
 * Controls media players over D-Bus from a thread of its own, which keeps the blocking bus calls
 * off the caller's thread. The public methods post jobs to a `Worker` living on that thread, and
 * the results come back as queued calls on `m_home`. The worker follows players as they come and
 * go, but looks a source's bus name up in what `running` last found, so until `running` has found
 * a player the other requests for it fail as not running. Signals from the players found and
 * changes of name owners lead to `onChanged`.
 */
#include "Skerrow/Platform/MprisPlayers.h"

#include "SkerrowKit/Features/Media/MprisAnswer.h"
#include "SkerrowKit/Features/Media/PlayerCommands.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>

namespace skerrow {
namespace {

// Ends with the dot, so what follows is the player's own part, such as `vlc` or `vlc.instance7`.
const QString prefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString trackListInterface = QStringLiteral("org.mpris.MediaPlayer2.TrackList");

// The failure codes handed to `ScriptResult`. `notRunning` also covers a source that the last
// `running` did not find and a lost bus connection.
constexpr std::int64_t notRunning = -600;
constexpr std::int64_t timedOut = -1712;
constexpr std::int64_t failed = -1;

bool isNamed(const QString& name, const QString& player)
{
    // The dot keeps longer names apart: `spotify.instance7` belongs to `spotify`, `spotifyd` does
    // not.
    return name == prefix + player || name.startsWith(prefix + player + QLatin1Char('.'));
}

/// The bus name of each player among the names on the bus.
std::map<MediaSource, QString> playersAmong(QStringList names)
{
    // Sorting makes the choice independent of the order the names come in, as `try_emplace` keeps
    // the first: of `vlc` and `vlc.instance7`, the plain name wins.
    names.sort();
    std::map<MediaSource, QString> found;
    for (const QString& name : names) {
        if (!name.startsWith(prefix)) continue;
        if (isNamed(name, QStringLiteral("spotify"))) {
            found.try_emplace(MediaSource::spotify, name);
        } else if (isNamed(name, QStringLiteral("vlc"))) {
            found.try_emplace(MediaSource::vlc, name);
        } else if (!isNamed(name, QStringLiteral("playerctld"))) {
            // Any other player can fill the Music slot. `playerctld` is left out because it only
            // relays other players and would show one of them a second time.
            found.try_emplace(MediaSource::music, name);
        }
    }
    return found;
}

ScriptResult errorOf(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
        return ScriptResult::failure(notRunning);
    }
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
        name == QLatin1String("org.freedesktop.DBus.Error.TimedOut")) {
        return ScriptResult::failure(timedOut);
    }
    return ScriptResult::failure(failed);
}

QVariantMap mapOf(const QVariant& value)
{
    // Qt hands over a map nested in a message as a `QDBusArgument` not yet decoded, for which
    // `toMap` would give an empty map.
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// Nothing for a value that is no number, so callers can tell a missing length or position from 0.
std::optional<std::int64_t> integerOf(const QVariant& value)
{
    bool ok = false;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) return std::nullopt;
        // Converting a double beyond the range of 64 bits is undefined. The bound lies just under
        // the largest value, about 9.22e18, so 1e20 becomes 9e18.
        return std::int64_t(std::clamp(number, -9.0e18, 9.0e18));
    }
    const qlonglong number = value.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

std::string textOf(const QVariant& value)
{
    // Cut before the conversion, so an oversized value from a player is not carried any further.
    return value.toString().left(int(MprisAnswer::fieldLimit) * 2).toStdString();
}

std::vector<std::string> textsOf(const QVariant& value)
{
    std::vector<std::string> texts;
    const QStringList list = value.canConvert<QDBusArgument>() ? qdbus_cast<QStringList>(value.value<QDBusArgument>())
                                                               : value.toStringList();
    // At most 16 texts, each cut by `textOf`, bound what a single field can bring in.
    for (const QString& text : list.mid(0, 16)) texts.push_back(textOf(text));
    if (texts.empty() && value.typeId() == QMetaType::QString) texts.push_back(textOf(value));
    return texts;
}

// Takes the id as an object path, as an argument not yet decoded, or as plain text, since players
// differ. Without an id the result is empty, which makes `seek` move relative to the current
// position.
QString trackIdOf(const QVariantMap& metadata)
{
    const QVariant id = metadata.value(QStringLiteral("mpris:trackid"));
    if (id.canConvert<QDBusObjectPath>()) return id.value<QDBusObjectPath>().path();
    if (id.canConvert<QDBusArgument>()) return qdbus_cast<QDBusObjectPath>(id.value<QDBusArgument>()).path();
    return id.toString();
}

MprisTrack trackOf(const QVariantMap& properties)
{
    const QVariantMap metadata = mapOf(properties.value(QStringLiteral("Metadata")));
    MprisTrack track;
    track.status = textOf(properties.value(QStringLiteral("PlaybackStatus")));
    track.title = textOf(metadata.value(QStringLiteral("xesam:title")));
    track.artists = textsOf(metadata.value(QStringLiteral("xesam:artist")));
    track.album = textOf(metadata.value(QStringLiteral("xesam:album")));
    track.url = textOf(metadata.value(QStringLiteral("xesam:url")));
    track.artUrl = textOf(metadata.value(QStringLiteral("mpris:artUrl")));
    if (metadata.contains(QStringLiteral("mpris:length")))
        track.lengthMicros = integerOf(metadata.value(QStringLiteral("mpris:length")));
    if (properties.contains(QStringLiteral("Position")))
        track.positionMicros = integerOf(properties.value(QStringLiteral("Position")));
    bool ok = false;
    if (const double volume = properties.value(QStringLiteral("Volume")).toDouble(&ok); ok) track.volume = volume;
    const QVariant shuffle = properties.value(QStringLiteral("Shuffle"));
    // A missing property would turn into false through `toBool`. The type check leaves the field
    // as it was, so a player without shuffle is not shown as one with shuffle off.
    if (shuffle.typeId() == QMetaType::Bool) track.shuffle = shuffle.toBool();
    const QVariant loop = properties.value(QStringLiteral("LoopStatus"));
    if (loop.typeId() == QMetaType::QString) track.loopStatus = loop.toString().toStdString();
    return track;
}

/// Whether the file is a regular file inside the user's home folder, however it is reached.
bool isUsersOwnFile(const QString& path)
{
    // Both paths are resolved first, so a link inside the home folder that points outside it is
    // refused, and so is a missing file, whose resolved path is empty. The slash in the comparison
    // keeps `/home/user2/a.png` from passing for `/home/user`.
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    return !home.isEmpty() && !real.isEmpty() && real.startsWith(home + QLatin1Char('/')) && QFileInfo(real).isFile();
}

}  // namespace

// Lives on the players' thread, and its jobs and slots run there one after another; that is why
// its maps need no lock. The bus connection is opened there too, by the first `running`.
class MprisPlayers::Worker : public QObject {
    Q_OBJECT

public:
    Worker(QString address, QString connectionName)
        : m_address(std::move(address)), m_connectionName(std::move(connectionName))
    {
    }
    ~Worker() override
    {
        // Qt keeps a named connection registered until it is disconnected by that name.
        if (m_bus) QDBusConnection::disconnectFromBus(m_connectionName);
    }

    // Called on the worker's thread; whoever sets it has to bring the news to its own.
    std::function<void()> changed;

    std::set<MediaSource> running()
    {
        std::set<MediaSource> found;
        // Cleared before the connection is checked, so without a bus the other requests answer as
        // not running instead of using old names.
        m_names.clear();
        m_owners.clear();
        if (!connected()) return found;
        m_names = playersAmong(m_players.keys());
        for (const auto& [source, name] : m_names) {
            found.insert(source);
            // Signals carry the sender's unique connection name, not its MPRIS name, so the owners
            // are what `propertiesChanged` can compare with.
            m_owners.insert(m_players.value(name));
        }
        return found;
    }

    /// Each running player's own name ("Identity"), asked once for each process that owns its bus name.
    std::map<MediaSource, std::string> identities()
    {
        std::map<MediaSource, std::string> names;
        // Takes over only the owners seen this time; the swap at the end thereby forgets players
        // that have left.
        QHash<QString, std::string> kept;
        for (const auto& [source, name] : m_names) {
            const QString owner = m_players.value(name);
            auto known = m_identities.find(owner);
            // An empty answer is remembered as well, so a player that gives no name is not asked
            // again while the same connection owns its bus name. For the Music slot,
            // `player.instance3` yields `player`.
            if (known == m_identities.end()) {
                const QDBusMessage reply = get(name, QStringLiteral("org.mpris.MediaPlayer2"),
                                               QStringLiteral("Identity"));
                std::string identity;
                if (reply.type() == QDBusMessage::ReplyMessage)
                    identity = variantOf(reply).toString().simplified().left(identityLimit).toStdString();
                // The Music slot has no name of its own: a player that gives none goes by its bus name.
                if (identity.empty() && source == MediaSource::music)
                    identity =
                        name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0).left(identityLimit).toStdString();
                known = m_identities.insert(owner, identity);
            }
            kept.insert(owner, *known);
            // Left out when empty, so that `MprisPlayers::name` falls back to the general name.
            if (!known->empty()) names.emplace(source, *known);
        }
        m_identities = std::move(kept);
        return names;
    }

    ScriptResult read(MediaSource source)
    {
        QVariantMap properties;
        // A single reply holds all the properties, so status, track and position belong together.
        if (auto error = playerProperties(source, properties)) return *error;
        return ScriptResult::text(MprisAnswer::line(trackOf(properties), source));
    }

    ScriptResult command(MediaSource source, const MediaCommand& command)
    {
        const auto name = nameOf(source);
        if (!name) return ScriptResult::failure(notRunning);
        // Picks the branch by the command's type at compile time. A level in percent goes out as
        // MPRIS's fraction, 45 as 0.45. A command type without a branch of its own ends in the
        // last one, as a failure.
        return std::visit(
            [&](const auto& c) -> ScriptResult {
                using C = std::decay_t<decltype(c)>;
                using namespace MediaCommands;
                if constexpr (std::is_same_v<C, PlayPause>) return method(*name, QStringLiteral("PlayPause"));
                else if constexpr (std::is_same_v<C, Next>) return method(*name, QStringLiteral("Next"));
                else if constexpr (std::is_same_v<C, Previous>) return method(*name, QStringLiteral("Previous"));
                else if constexpr (std::is_same_v<C, Volume>)
                    return set(*name, QStringLiteral("Volume"), c.level / 100.0);
                else if constexpr (std::is_same_v<C, SetShuffle>) return set(*name, QStringLiteral("Shuffle"), c.on);
                else if constexpr (std::is_same_v<C, SetRepeat>)
                    return set(*name, QStringLiteral("LoopStatus"), loopStatus(c.mode, source));
                else if constexpr (std::is_same_v<C, Seek>) return seek(source, *name, c.seconds);
                // The favourite mark has no MPRIS form: the read after shows the truth.
                else return ScriptResult::failure(failed);
            },
            command);
    }

    ScriptResult cover(MediaSource source)
    {
        QVariantMap properties;
        if (auto error = playerProperties(source, properties)) return *error;
        const QUrl url(QString::fromStdString(trackOf(properties).artUrl));
        // Only art in a local file is read; a web address fails here, and nothing is fetched.
        if (!url.isLocalFile() || !isUsersOwnFile(url.toLocalFile())) return ScriptResult::failure(failed);
        QFile file(QFileInfo(url.toLocalFile()).canonicalFilePath());
        if (file.size() > coverLimit || !file.open(QIODevice::ReadOnly)) return ScriptResult::failure(failed);
        // The size can change after the check above. Asking for one byte beyond the limit shows
        // it: a file of exactly `coverLimit` bytes passes, one byte more fails.
        QByteArray bytes = file.read(coverLimit + 1);
        if (bytes.size() > coverLimit) return ScriptResult::failure(failed);
        return ScriptResult::bytes(std::move(bytes));
    }

    // Asks in turn whether the player keeps a track list, for the list, for the current track, and
    // for the titles around it. Failures of the first three end the request; without titles the
    // position and the count are still told.
    ScriptResult upNext(MediaSource source)
    {
        const auto name = nameOf(source);
        if (!name) return ScriptResult::failure(notRunning);
        const QDBusMessage has = get(*name, QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("HasTrackList"));
        if (has.type() != QDBusMessage::ReplyMessage) return errorOf(has);
        // Without a track list nothing comes next, which is an answer, not a failure to try again.
        const std::string none = MprisAnswer::upNext(0, 0, {}, {});
        if (!variantOf(has).toBool()) return ScriptResult::text(none);
        const QDBusMessage tracks = get(*name, trackListInterface, QStringLiteral("Tracks"));
        QVariantMap properties;
        if (tracks.type() != QDBusMessage::ReplyMessage) return errorOf(tracks);
        if (auto error = playerProperties(source, properties)) return *error;
        const QString current = trackIdOf(mapOf(properties.value(QStringLiteral("Metadata"))));
        const QVariant list = variantOf(tracks);
        QList<QDBusObjectPath> ids;
        if (list.canConvert<QDBusArgument>()) ids = qdbus_cast<QList<QDBusObjectPath>>(list.value<QDBusArgument>());
        const auto at = std::find_if(ids.begin(), ids.end(), [&](const auto& id) { return id.path() == current; });
        // The current track is not in the list, so nothing can be said to follow it.
        if (at == ids.end()) return ScriptResult::text(none);
        // Positions count from 1, here as in `titles` and in the entries.
        const qsizetype index = at - ids.begin() + 1;
        const auto entries = titles(*name, ids, index);
        std::vector<UpNextEntry> following;
        std::vector<UpNextEntry> head;
        // Splits the titles at the current track. In a list of five with the fourth playing, the
        // fifth is following, and the first three are the head.
        for (const auto& entry : entries) (entry.index > index ? following : head).push_back(entry);
        return ScriptResult::text(MprisAnswer::upNext(index, ids.size(), following, head));
    }

    std::optional<std::int64_t> processID(MediaSource source)
    {
        const auto name = nameOf(source);
        if (!name) return std::nullopt;
        // Asks the bus itself which process owns the name, so this does not depend on the player
        // answering.
        auto message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        message << *name;
        const QDBusMessage reply = call(message);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
        bool ok = false;
        const qint64 pid = reply.arguments().constFirst().toLongLong(&ok);
        if (!ok || pid <= 0) return std::nullopt;
        return pid;
    }

public slots:
    void propertiesChanged(const QDBusMessage& message)
    {
        // The subscription takes this signal from any sender at the MPRIS path, so those that the
        // last `running` did not choose are dropped here.
        if (m_owners.contains(message.service()) && changed) changed();
    }

    void ownerChanged(const QString& name, const QString&, const QString& owner)
    {
        // An empty new owner means the name left the bus; otherwise it is new or has passed to
        // another connection, and the entry is replaced.
        if (owner.isEmpty()) m_players.remove(name);
        else m_players.insert(name, owner);
        // Told for names not in `m_names` too: a player that has just started gets in there only
        // through another `running`.
        if (changed) changed();
    }

private:
    bool connected()
    {
        if (!m_bus) {
            m_bus = m_address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName)
                                        : QDBusConnection::connectToBus(m_address, m_connectionName);
            if (m_bus->isConnected()) {
                // The empty service name subscribes to each sender, so players that start later
                // need no subscription of their own.
                m_bus->connect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                               SLOT(propertiesChanged(QDBusMessage)));
                // The players are followed as they come and go, so a read asks the bus nothing but the player.
                // The pattern is the bus's name space "org.mpris.MediaPlayer2": with the dot, it matches nothing.
                auto* watcher = new QDBusServiceWatcher(QStringLiteral("org.mpris.MediaPlayer2*"), *m_bus,
                                                        QDBusServiceWatcher::WatchForOwnerChange, this);
                connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &Worker::ownerChanged);
                // Comes after the watch is set up: a player that starts between the two steps is
                // still noticed. In the other order it would be in neither.
                listPlayers();
            }
        }
        return m_bus->isConnected();
    }

    /// The players already on the bus when the watch began.
    void listPlayers()
    {
        // The bus returns names only, so the owner of each player takes a second call. A name that
        // leaves in between gets an error reply and is left out.
        const QDBusMessage reply = call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        for (const QString& name : reply.arguments().constFirst().toStringList()) {
            if (!name.startsWith(prefix)) continue;
            auto owner = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
            owner << name;
            const QDBusMessage answer = call(owner);
            if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                m_players.insert(name, answer.arguments().constFirst().toString());
            }
        }
    }

    QDBusMessage call(QDBusMessage message)
    {
        // Without this, asking a player that has just quit could start it again through D-Bus
        // activation.
        message.setAutoStartService(false);
        // Blocks this thread for up to `callTimeout`, with other jobs waiting behind it. Needs
        // `m_bus` to be set, which `connected` and `nameOf` see to.
        return m_bus->call(message, QDBus::Block, callTimeout);
    }

    std::optional<QString> nameOf(MediaSource source) const
    {
        const auto found = m_names.find(source);
        // Also checks the connection, so a caller that gets a name can use `m_bus`.
        if (found == m_names.end() || !m_bus || !m_bus->isConnected()) return std::nullopt;
        return found->second;
    }

    // The result is the error: an empty one means success, with `properties` filled in.
    std::optional<ScriptResult> playerProperties(MediaSource source, QVariantMap& properties)
    {
        const auto name = nameOf(source);
        if (!name) return ScriptResult::failure(notRunning);
        auto message = QDBusMessage::createMethodCall(*name, objectPath, propertiesInterface, QStringLiteral("GetAll"));
        message << playerInterface;
        const QDBusMessage reply = call(message);
        if (reply.type() != QDBusMessage::ReplyMessage) return errorOf(reply);
        if (reply.arguments().isEmpty()) return ScriptResult::failure(failed);
        properties = mapOf(reply.arguments().constFirst());
        return std::nullopt;
    }

    QDBusMessage get(const QString& name, const QString& interface, const QString& property)
    {
        auto message = QDBusMessage::createMethodCall(name, objectPath, propertiesInterface, QStringLiteral("Get"));
        message << interface << property;
        return call(message);
    }

    // Takes the value out of the variant that a `Get` reply wraps it in. An empty or unfitting
    // reply gives an invalid value, which reads as empty text or false.
    static QVariant variantOf(const QDBusMessage& reply)
    {
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    ScriptResult method(const QString& name, const QString& member, const QVariantList& arguments = {})
    {
        auto message = QDBusMessage::createMethodCall(name, objectPath, playerInterface, member);
        message.setArguments(arguments);
        const QDBusMessage reply = call(message);
        // Waits for the player's reply so that a refusal reaches the caller; empty text stands for
        // success.
        return reply.type() == QDBusMessage::ReplyMessage ? ScriptResult::text({}) : errorOf(reply);
    }

    ScriptResult set(const QString& name, const QString& property, const QVariant& value)
    {
        auto message = QDBusMessage::createMethodCall(name, objectPath, propertiesInterface, QStringLiteral("Set"));
        // `Set` expects its value as a D-Bus variant. Sent bare, a double would give the message
        // another signature than the method's.
        message << playerInterface << property << QVariant::fromValue(QDBusVariant(value));
        const QDBusMessage reply = call(message);
        return reply.type() == QDBusMessage::ReplyMessage ? ScriptResult::text({}) : errorOf(reply);
    }

    static QString loopStatus(RepeatMode mode, MediaSource source)
    {
        // Spotify's repeat is on or off, and on repeats the playlist.
        if (mode == RepeatMode::off) return QStringLiteral("None");
        if (mode == RepeatMode::one && source != MediaSource::spotify) return QStringLiteral("Track");
        return QStringLiteral("Playlist");
    }

    // Goes to an absolute time in the track, counted in microseconds: through `SetPosition` when
    // the track has an id, otherwise through `Seek`, which takes a distance.
    ScriptResult seek(MediaSource source, const QString& name, double seconds)
    {
        QVariantMap properties;
        if (auto error = playerProperties(source, properties)) return *error;
        const QVariantMap metadata = mapOf(properties.value(QStringLiteral("Metadata")));
        // Whole seconds as microseconds, bounded so a seek far past any track still fits.
        std::int64_t target = std::int64_t(std::min(double(PlayerCommands::wholeSeconds(seconds)) * 1e6, 9.0e18));
        // Keeps the target inside the track: 300 seconds in one of 200 become 200000000. A missing
        // or zero length sets no bound.
        if (const auto length = integerOf(metadata.value(QStringLiteral("mpris:length"))); length && *length > 0) {
            target = std::min(target, *length);
        }
        const QString id = trackIdOf(metadata);
        if (!id.isEmpty()) {
            // The id ties the jump to this track; MPRIS has a player ignore the call once another
            // track is playing.
            return method(name, QStringLiteral("SetPosition"),
                          {QVariant::fromValue(QDBusObjectPath(id)), QVariant::fromValue(qlonglong(target))});
        }
        // With 60 seconds played and a target of 90, the distance is 30000000; a target further
        // back gives a negative one. A player that tells no position is taken to be at 0.
        const std::int64_t now = integerOf(properties.value(QStringLiteral("Position"))).value_or(0);
        return method(name, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(target - now))});
    }

    // Fetches up to six tracks in one call: three after the current one, and the first three of
    // the list as far as they lie before it. `current` counts from 1, hence the `i - 1` into
    // `ids`.
    std::vector<UpNextEntry> titles(const QString& name, const QList<QDBusObjectPath>& ids, qsizetype current)
    {
        QList<QDBusObjectPath> wanted;
        for (qsizetype i = current + 1; i <= std::min<qsizetype>(current + 3, ids.size()); ++i) wanted << ids[i - 1];
        // Stops before the current track, so neither it nor a track after it is asked for here.
        // With the second playing, only the first is added.
        for (qsizetype i = 1; i <= std::min<qsizetype>(3, current - 1); ++i) wanted << ids[i - 1];
        auto message = QDBusMessage::createMethodCall(name, objectPath, trackListInterface,
                                                      QStringLiteral("GetTracksMetadata"));
        message << QVariant::fromValue(wanted);
        const QDBusMessage reply = call(message);
        std::vector<UpNextEntry> entries;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return entries;
        const auto list = qdbus_cast<QList<QVariantMap>>(reply.arguments().constFirst().value<QDBusArgument>());
        // Each entry is placed by its id, not by its order in the reply, so a player may leave
        // tracks out or shuffle them. An id that is not in the list is skipped.
        for (const QVariantMap& metadata : list) {
            const QString id = trackIdOf(metadata);
            const auto at = std::find_if(ids.begin(), ids.end(), [&](const auto& each) { return each.path() == id; });
            if (at == ids.end()) continue;
            const auto artists = textsOf(metadata.value(QStringLiteral("xesam:artist")));
            entries.push_back({std::int64_t(at - ids.begin() + 1),
                               textOf(metadata.value(QStringLiteral("xesam:title"))),
                               artists.empty() ? std::string() : artists.front()});
        }
        return entries;
    }

    const QString m_address;
    const QString m_connectionName;
    // Empty until the first `running`.
    std::optional<QDBusConnection> m_bus;
    /// Every MPRIS name on the bus and the connection that owns it.
    QHash<QString, QString> m_players;
    // The player chosen for each source by the last `running`; `nameOf` reads it for the other
    // requests.
    std::map<MediaSource, QString> m_names;
    // The connections behind `m_names`, for sorting out signals.
    QSet<QString> m_owners;
    /// The players' own names by the owner of their bus name.
    QHash<QString, std::string> m_identities;
    /// The longest own name kept, in characters.
    static constexpr qsizetype identityLimit = 64;
};

MprisPlayers::MprisPlayers(QString busAddress)
{
    m_thread.setObjectName(QStringLiteral("brimlet.scripting"));
    // The object's own address makes the connection name unique in the process, so two instances
    // do not share one Qt connection. The worker gets no parent, because an object with a parent
    // cannot move to another thread.
    m_worker = new Worker(std::move(busAddress), QStringLiteral("brimlet-players-%1").arg(quintptr(this), 0, 16));
    m_worker->moveToThread(&m_thread);
    // Has the worker deleted on its own thread as that ends, along with its bus connection.
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Set before the thread starts, so the worker never sees it half written. It only queues a
    // call to `m_home`, where `onChanged` is looked up at the time of the call.
    m_worker->changed = [this] {
        QMetaObject::invokeMethod(
            &m_home,
            [this] {
                if (onChanged) onChanged();
            },
            Qt::QueuedConnection);
    };
    m_thread.start();
}

MprisPlayers::~MprisPlayers()
{
    m_thread.quit();
    // Jobs hold `this` and use `m_worker`, so the thread has to be over before the members go.
    // This can take as long as the bus call in progress.
    m_thread.wait();
}

// Jobs run in the order they were posted, so a read posted after `running` already finds the names
// it collected.
template <typename Job>
void MprisPlayers::post(Job job)
{
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void MprisPlayers::running(std::function<void(std::set<MediaSource>)> done)
{
    post([this, done = std::move(done)]() mutable {
        auto found = m_worker->running();
        // Has to follow `running`, since it goes through the names just collected.
        auto names = m_worker->identities();
        QMetaObject::invokeMethod(
            &m_home,
            [this, done = std::move(done), found = std::move(found), names = std::move(names)]() mutable {
                // Written on `m_home`'s thread, where `name` can read it without a lock, and
                // before `done`, which may ask for names at once.
                m_identities = std::move(names);
                done(found);
            },
            Qt::QueuedConnection);
    });
}

namespace {

// Wraps a request for the worker: `run` works on the players' thread, and `done` gets the result
// on the thread of `home`. The wrapper moves `done` out, so it can be called only once.
template <typename Run>
auto answering(QObject* home, PlayerScripting::Done done, Run run)
{
    return [home, done = std::move(done), run = std::move(run)]() mutable {
        ScriptResult result = run();
        QMetaObject::invokeMethod(
            home, [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
    };
}

}  // namespace

std::string MprisPlayers::name(MediaSource player) const
{
    const auto found = m_identities.find(player);
    // Names come from the last `running`; a player not found then, or one without a name of its
    // own, goes by the general one.
    return found != m_identities.end() ? found->second : PlayerScripting::name(player);
}

void MprisPlayers::read(MediaSource player, Done done)
{
    post(answering(&m_home, std::move(done), [this, player] { return m_worker->read(player); }));
}

void MprisPlayers::command(MediaSource player, const MediaCommand& command, Done done)
{
    // The command is captured by copy, as the job runs after this method has returned.
    post(answering(&m_home, std::move(done), [this, player, command] { return m_worker->command(player, command); }));
}

void MprisPlayers::cover(MediaSource player, Done done)
{
    post(answering(&m_home, std::move(done), [this, player] { return m_worker->cover(player); }));
}

void MprisPlayers::upNext(MediaSource player, Done done)
{
    post(answering(&m_home, std::move(done), [this, player] { return m_worker->upNext(player); }));
}

void MprisPlayers::processID(MediaSource player, std::function<void(std::optional<std::int64_t>)> done)
{
    // Brings its result back by itself, because `answering` carries only a `ScriptResult`.
    post([this, player, done = std::move(done)]() mutable {
        const auto pid = m_worker->processID(player);
        QMetaObject::invokeMethod(
            &m_home, [done = std::move(done), pid] { done(pid); }, Qt::QueuedConnection);
    });
}

}  // namespace skerrow

#include "MprisPlayers.moc"
