#pragma once

#include "Skerrow/Platform/PlayerScripting.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <map>
#include <string>

namespace skerrow {

/// The players over MPRIS on the session bus, on one worker thread with a bus connection of its own: calls run
/// strictly one after another, each bounded by 3 s, and never start a player. Spotify is
/// "org.mpris.MediaPlayer2.spotify", VLC "org.mpris.MediaPlayer2.vlc", and the Music slot the first other MPRIS
/// player by name (not the playerctld proxy, which mirrors another).
class MprisPlayers : public PlayerScripting {
public:
    /// `busAddress` empty: the session bus.
    explicit MprisPlayers(QString busAddress = {});
    /// Waits for the call in progress, at most its time-out.
    ~MprisPlayers() override;
    MprisPlayers(const MprisPlayers&) = delete;
    MprisPlayers& operator=(const MprisPlayers&) = delete;

    void running(std::function<void(std::set<MediaSource>)> done) override;
    void read(MediaSource player, Done done) override;
    void command(MediaSource player, const MediaCommand& command, Done done) override;
    void cover(MediaSource player, Done done) override;
    void upNext(MediaSource player, Done done) override;
    void processID(MediaSource player, std::function<void(std::optional<std::int64_t>)> done) override;
    /// The name the player gives itself over MPRIS.
    std::string name(MediaSource player) const override;

    /// Milliseconds each call may take.
    static constexpr int callTimeout = 3000;
    /// The largest cover file read.
    static constexpr qint64 coverLimit = 5 * 1024 * 1024;

private:
    class Worker;

    template <typename Job>
    void post(Job job);

    QThread m_thread;
    Worker* m_worker = nullptr;
    /// Lives on the main thread: answers reach their callers through it.
    QObject m_home;
    /// The running players' own names, as of the last look at the running players; main thread.
    std::map<MediaSource, std::string> m_identities;
};

}  // namespace skerrow
