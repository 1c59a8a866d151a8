#pragma once

#include "SkerrowKit/Features/Media/MediaCommand.h"
#include "SkerrowKit/Features/Media/MediaSource.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

/// What one call to a player gave: its answer text or bytes, or an error number in the players' scripting
/// numbers (-600 not running, -1712 timed out, -1 anything else), which the media rules classify.
struct ScriptResult {
    std::optional<std::string> string;
    std::optional<QByteArray> data;
    std::optional<std::int64_t> errorCode;

    static ScriptResult text(std::string text) { return {std::move(text), std::nullopt, std::nullopt}; }
    static ScriptResult bytes(QByteArray data) { return {std::nullopt, std::move(data), std::nullopt}; }
    static ScriptResult failure(std::int64_t code) { return {std::nullopt, std::nullopt, code}; }
};

/// The music players, reached one call at a time in the order asked, never on the main thread; every answer comes
/// back later on the main thread. A player that is not running is never started by a call.
class PlayerScripting {
public:
    using Done = std::function<void(ScriptResult)>;
    virtual ~PlayerScripting() = default;

    /// The players running now, looked up afresh.
    virtual void running(std::function<void(std::set<MediaSource>)> done) = 0;
    /// The player's answer line, as its read script gives it.
    virtual void read(MediaSource player, Done done) = 0;
    /// Carries the command out; the answer carries only an error number.
    virtual void command(MediaSource player, const MediaCommand& command, Done done) = 0;
    /// The bytes of the current track's cover from the player's own files.
    virtual void cover(MediaSource player, Done done) = 0;
    /// The up-next answer of the player's track list.
    virtual void upNext(MediaSource player, Done done) = 0;
    /// The process id of the running player, as of the last look at the running players; nothing when unknown.
    virtual void processID(MediaSource player, std::function<void(std::optional<std::int64_t>)> done) = 0;

    /// The player's name for the user, as of the last look at the running players: the name it gives itself, or
    /// the slot's own name when it gave none.
    virtual std::string name(MediaSource player) const { return std::string(MediaSources::displayName(player)); }

    /// Runs on the main thread when a running player says its state changed, and when a player starts or quits.
    std::function<void()> onChanged;
};

}  // namespace skerrow
