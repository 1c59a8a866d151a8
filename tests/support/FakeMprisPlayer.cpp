/*
 * Runs the player script as a child process and exchanges lines with it: JSON commands go to its
 * input, and its output brings "ready", "done" and a line for each logged call. The constructor
 * blocks until "ready", and `send` until "done". Both `send` and `collect` read that one stream,
 * so each stores the call lines it meets in `m_calls`.
 */
#include "tests/support/FakeMprisPlayer.h"

#include <QJsonDocument>

namespace skerrow::test {

FakeMprisPlayer::FakeMprisPlayer(const QString& busAddress, const QString& name, const QJsonObject& state)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(SKERROW_SUPPORT_DIR "/fake-mpris-player.py"), busAddress, name,
                     QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact))});
    // The 10 seconds count for each wait, not for the whole start. If the wait fails, `m_ready`
    // stays false.
    while (m_process.waitForReadyRead(10000)) {
        while (m_process.canReadLine()) {
            if (m_process.readLine().trimmed() == "ready") m_ready = true;
        }
        if (m_ready) break;
    }
}

FakeMprisPlayer::~FakeMprisPlayer() { quit(); }

void FakeMprisPlayer::send(const QJsonObject& message)
{
    if (m_process.state() != QProcess::Running) return;
    m_process.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    m_process.waitForBytesWritten(5000);
    // Waits for the player's word that it carried the message out.
    while (m_process.waitForReadyRead(10000)) {
        bool done = false;
        while (m_process.canReadLine()) {
            const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
            // Calls logged before the answer come first in the stream; dropping them here would
            // lose them for `calls`.
            if (line.contains(QStringLiteral("done"))) done = true;
            else if (line.contains(QStringLiteral("call")))
                m_calls.push_back(
                    {line.value(QStringLiteral("call")).toString(), line.value(QStringLiteral("args")).toArray()});
        }
        if (done) return;
    }
}

void FakeMprisPlayer::set(const QJsonObject& properties) { send({{QStringLiteral("set"), properties}}); }

void FakeMprisPlayer::hang() { send({{QStringLiteral("hang"), true}}); }

void FakeMprisPlayer::quit()
{
    if (m_process.state() == QProcess::NotRunning) return;
    // Takes in the calls logged so far, so that `calls` still returns them after the process has
    // ended.
    collect();
    // The end of its input lets the player leave by itself; it is killed only if it still runs
    // after 5 seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void FakeMprisPlayer::collect()
{
    // A timeout of zero takes what has arrived without waiting for more.
    m_process.waitForReadyRead(0);
    while (m_process.canReadLine()) {
        const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
        if (line.contains(QStringLiteral("call")))
            m_calls.push_back(
                {line.value(QStringLiteral("call")).toString(), line.value(QStringLiteral("args")).toArray()});
    }
}

std::vector<FakeMprisPlayer::Call> FakeMprisPlayer::calls()
{
    collect();
    return m_calls;
}

std::vector<FakeMprisPlayer::Call> FakeMprisPlayer::calls(const QString& member)
{
    std::vector<Call> named;
    for (const auto& call : calls()) {
        if (call.member == member) named.push_back(call);
    }
    return named;
}

}  // namespace skerrow::test
