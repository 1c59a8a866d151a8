#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <vector>

namespace skerrow::test {

/// A music player in a process of its own that owns "org.mpris.MediaPlayer2.<name>" on the given bus and
/// speaks MPRIS (`fake-mpris-player.py`). It logs every call it gets; it leaves when it goes.
class FakeMprisPlayer {
public:
    struct Call {
        QString member;
        QJsonArray arguments;
    };

    /// `state` overrides the player's properties; Metadata as plain JSON (its default is the track "Teste" by
    /// "Artista", 240 s, at 65 s, playing).
    FakeMprisPlayer(const QString& busAddress, const QString& name, const QJsonObject& state = {});
    ~FakeMprisPlayer();
    FakeMprisPlayer(const FakeMprisPlayer&) = delete;
    FakeMprisPlayer& operator=(const FakeMprisPlayer&) = delete;

    /// Whether it owns its name.
    bool ready() const { return m_ready; }
    qint64 processId() const { return m_process.processId(); }
    /// Changes properties and signals PropertiesChanged, as a player does.
    void set(const QJsonObject& properties);
    /// From now on the player answers no call.
    void hang();
    /// Leaves the bus and ends.
    void quit();

    /// The calls it got so far.
    std::vector<Call> calls();
    /// Those of one member.
    std::vector<Call> calls(const QString& member);

private:
    void send(const QJsonObject& message);
    void collect();

    QProcess m_process;
    bool m_ready = false;
    std::vector<Call> m_calls;
};

}  // namespace skerrow::test
