/*
 * Reads the running players in repeated passes and publishes the chosen track with its cover,
 * queue, alternative source and problems. A pass asks which players run, reads them one after
 * another through readFrom, then selects a track, loads what belongs to it and sleeps for the
 * policy's interval; wake cuts that sleep short. Answers arrive later through callbacks, so
 * m_generation, raised by start and stop, voids those of an earlier run. Covers and queues are
 * matched by their own keys instead.
 */
#include "Skerrow/Features/Media/MediaService.h"

#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/PlayerScripting.h"

#include "SkerrowKit/Features/Media/MediaSelector.h"
#include "SkerrowKit/Features/Media/NowPlayingParser.h"
#include "SkerrowKit/Features/Media/PlayerCommands.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(mediaLog, "com.vardel.brimlet.media")

/// The decoded cover, scaled down to `side`; a null image for bytes that are no image or too big to decode.
QImage decoded(const QByteArray& bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size is checked before any pixels are decoded. The limit is 67,108,864 pixels: 10000 by
    // 6000 passes, 10000 by 7000 does not. The 64-bit product keeps huge sizes from overflowing.
    if (!size.isValid() || qint64(size.width()) * size.height() > 8192LL * 8192LL) return {};
    // Scales down only, keeping the shape: for a side of 600, 1200 by 800 becomes 600 by 400,
    // while 300 by 300 stays as it is.
    if (size.width() > side || size.height() > side) reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace

MediaService::MediaService(Context context, QObject* parent)
    : QObject(parent),
      m_players(context.players),
      m_covers(context.covers),
      m_scheduler(context.scheduler),
      m_now(std::move(context.now))
{
    // The players are held by reference and may outlive the service, so the callback checks that
    // it still exists.
    m_players.onChanged = [self = QPointer<MediaService>(this)] {
        if (self) self->playerChanged();
    };
}

MediaService::~MediaService()
{
    if (m_sleep) m_sleep();
    if (m_changeWake) m_changeWake();
}

void MediaService::start()
{
    if (m_active) return;
    m_active = true;
    // A read begun before the last stop may still answer; with the new number it cannot end or
    // alter this run's first pass.
    ++m_generation;
    m_passInFlight = false;
    m_wakePending = false;
    m_sleep = m_scheduler.schedule(0, m_liveness.guard([this] { pass(); }));
}

void MediaService::stop()
{
    if (!m_active) return;
    m_active = false;
    // From here on the answers of a pass in flight are ignored, so they cannot refill what is
    // cleared below.
    ++m_generation;
    if (m_sleep) std::exchange(m_sleep, nullptr)();
    if (m_changeWake) std::exchange(m_changeWake, nullptr)();
    m_passInFlight = false;
    m_wakePending = false;
    m_tracker.reset();
    m_lastSource.reset();
    m_lastFound.clear();
    if (std::exchange(m_alternative, std::nullopt)) emit alternativeChanged();
    m_artworkKey.reset();
    setNowPlaying(std::nullopt);
    if (!m_artwork.isNull()) setArtwork({}, false);
    if (!m_denied.empty()) {
        m_denied.clear();
        emit deniedChanged(m_denied);
    }
    if (std::exchange(m_problem, std::nullopt)) emit problemChanged();
}

void MediaService::setPolicy(const PollingPolicy& policy)
{
    if (policy == m_policy) return;
    m_policy = policy;
    // Without this the new interval would apply only after the sleep computed from the old policy.
    wake();
}

void MediaService::wake()
{
    if (!m_active) return;
    if (m_passInFlight) {
        // The read in flight ends in a sleep computed before this change: skip it.
        m_wakePending = true;
        return;
    }
    // The pending sleep is cancelled first, so that two chains of passes never run side by side.
    if (m_sleep) std::exchange(m_sleep, nullptr)();
    m_sleep = m_scheduler.schedule(0, m_liveness.guard([this] { pass(); }));
}

void MediaService::playerChanged()
{
    // A burst of changes shares one scheduled wake, and wakes are kept at least changeGap apart.
    // Were the gap 1 s, a change 0.3 s after the last wake would wait 0.7 s, and further changes
    // until then would add nothing.
    if (!m_active || m_changeWake) return;
    const Date now = m_now();
    const double since = m_lastChangeWake ? now.secondsSince1970 - m_lastChangeWake->secondsSince1970 : changeGap;
    // A negative or non-finite difference, as after the clock was set back, gives no delay;
    // otherwise the wake could be put off for as long as the clock had moved.
    const double delay = std::isfinite(since) && since >= 0 && since < changeGap ? changeGap - since : 0;
    m_changeWake = m_scheduler.schedule(delay, m_liveness.guard([this] {
        m_changeWake = nullptr;
        // Taken when the wake fires, not when the change came, as the gap is measured between
        // wakes.
        m_lastChangeWake = m_now();
        wake();
    }));
}

void MediaService::pass()
{
    m_sleep = nullptr;
    if (!m_active) return;
    // The policy is asked as if no player ran. If even that interval is stopped, the pass ends
    // without asking the players anything.
    PollingPolicy idle = m_policy;
    idle.playerRunning = false;
    if (idle.interval(PollingPolicy::Reading::media).isStopped()) {
        // Concealed with nothing live: no player is read, whatever runs.
        return sleep(stoppedSleep);
    }
    m_passInFlight = true;
    m_wakePending = false;
    const unsigned generation = m_generation;
    refresh([this, generation] {
        // After a stop and a new start m_passInFlight belongs to the newer run and must not be
        // cleared here.
        if (generation != m_generation) return;
        m_passInFlight = false;
        // A wake during the read turns into an immediate second pass, because the change may have
        // come after its player had been read.
        if (std::exchange(m_wakePending, false)) return sleep(0);
        // With no player there is nothing to read until one starts, and the players tell of that.
        if (m_running.empty()) return sleep(stoppedSleep);
        PollingPolicy policy = m_policy;
        policy.playerRunning = true;
        // A stopped interval has no seconds; the long sleep stands in, and a wake still ends it.
        sleep(policy.interval(PollingPolicy::Reading::media).seconds.value_or(stoppedSleep));
    });
}

void MediaService::sleep(double seconds)
{
    if (!m_active) return;
    if (m_sleep) m_sleep();
    m_sleep = m_scheduler.schedule(seconds, m_liveness.guard([this] { pass(); }));
}

// Serves both the passes and send, which needs no continuation. If the service is stopped in
// between, then is never called; start resets m_passInFlight itself, so the next run is not
// blocked.
void MediaService::refresh(std::function<void()> then)
{
    const unsigned generation = m_generation;
    m_players.running([self = QPointer<MediaService>(this), generation,
                       then = std::move(then)](std::set<MediaSource> running) mutable {
        if (!self || generation != self->m_generation || !self->m_active) return;
        self->m_running = std::move(running);
        self->readFrom(0, {}, std::move(then));
    });
}

// Walks the sources in the order of allCases, one step per call, carrying the answers along. A
// player that is not running is recorded and passed over at once; a running one continues the walk
// from its callback. The results are published only at the end, so a half-finished round is never
// shown.
void MediaService::readFrom(std::size_t index, std::vector<NowPlaying> answers, std::function<void()> then)
{
    if (index == MediaSources::allCases.size()) {
        publishProblems(false);
        m_lastFound = std::move(answers);
        // The order matters: select works on m_lastFound, and the cover and the queue are loaded
        // for the track it sets.
        select();
        loadArtworkIfNeeded();
        loadUpNextIfNeeded();
        if (then) then();
        return;
    }
    const MediaSource source = MediaSources::allCases[index];
    if (!m_running.contains(source)) {
        m_tracker.record(MediaReadOutcome::notRunning(), source, true);
        return readFrom(index + 1, std::move(answers), std::move(then));
    }
    qCDebug(mediaLog, "mídia: lendo %s", MediaSources::rawValue(source).data());
    const unsigned generation = m_generation;
    m_players.read(source, [self = QPointer<MediaService>(this), generation, source, index,
                            answers = std::move(answers), then = std::move(then)](ScriptResult result) mutable {
        if (!self || generation != self->m_generation || !self->m_active) return;
        const MediaReadOutcome outcome = MediaReadOutcome::classify(result.errorCode);
        self->m_tracker.record(outcome, source, true);
        // Logged only until a problem is published, so a player that keeps failing does not fill
        // the log at each pass. Denied automation is left to deniedChanged.
        if (outcome.failure && outcome.failure->kind != MediaScriptFailure::Kind::automationDenied &&
            !self->m_problem) {
            qCWarning(mediaLog, "mídia: %s falhou: %s", MediaSources::rawValue(source).data(),
                      outcome.failure->text().c_str());
        }
        if (result.string) {
            // Text that does not parse adds no track, and the round goes on with the next player.
            if (auto track = NowPlayingParser::parse(*result.string, source)) answers.push_back(std::move(*track));
        }
        self->readFrom(index + 1, std::move(answers), std::move(then));
    });
}

// With always set both signals go out even when nothing changed, as retry wants; a pass signals
// only differences.
void MediaService::publishProblems(bool always)
{
    const auto denied = m_tracker.denied();
    if (always || denied != m_denied) {
        m_denied = denied;
        emit deniedChanged(m_denied);
    }
    const auto notice = m_tracker.notice();
    if (always || notice != m_problem) {
        m_problem = notice;
        emit problemChanged();
    }
}

void MediaService::select()
{
    const auto picked = MediaSelector::pick(m_lastFound, m_lastSource);
    // Set before the alternative is worked out, which is chosen relative to the source now shown.
    m_lastSource = picked ? std::optional(picked->source) : std::nullopt;
    setNowPlaying(picked);
    const auto alternative = MediaSelector::alternative(m_lastFound, m_lastSource);
    if (alternative != m_alternative) {
        m_alternative = alternative;
        emit alternativeChanged();
    }
}

void MediaService::showScene(const NowPlaying& track)
{
    // Only while stopped, since the next pass would replace the given track.
    if (!m_active) setNowPlaying(track);
}

void MediaService::setNowPlaying(const std::optional<NowPlaying>& track)
{
    if (track == m_nowPlaying) return;
    m_nowPlaying = track;
    emit nowPlayingChanged(m_nowPlaying);
}

void MediaService::setArtwork(const QImage& artwork, bool always)
{
    // Without always, going from no cover to no cover stays silent.
    if (!always && artwork.isNull() && m_artwork.isNull()) return;
    m_artwork = artwork;
    emit artworkChanged(m_artwork);
}

void MediaService::send(const MediaCommand& command)
{
    if (!m_active || !m_nowPlaying || !m_running.contains(m_nowPlaying->source)) return;
    const MediaSource source = m_nowPlaying->source;
    // An empty script means the player has no such command, so neither the display nor the player
    // is touched.
    if (PlayerCommands::script(command, source).empty()) return;
    // Shows the expected result at once instead of after the player's answer; the read that
    // follows corrects it if the player did otherwise.
    setNowPlaying(PlayerCommands::applying(*m_nowPlaying, command));
    const unsigned generation = m_generation;
    m_players.command(source, command, [self = QPointer<MediaService>(this), generation](const ScriptResult&) {
        // Whatever the answer, the read after shows the player's true state.
        if (self && generation == self->m_generation && self->m_active) self->refresh(nullptr);
    });
}

void MediaService::switchSource()
{
    if (!m_alternative) return;
    // Makes the alternative the last source, which select hands to the picker. The answers of the
    // last round are reused, so no player is read again to switch.
    m_lastSource = m_alternative;
    select();
    loadArtworkIfNeeded();
    loadUpNextIfNeeded();
}

void MediaService::retry()
{
    m_tracker.reset();
    publishProblems(true);
    wake();
}

void MediaService::loadArtworkIfNeeded()
{
    if (!m_nowPlaying) {
        m_artworkKey.reset();
        setArtwork({}, true);
        return;
    }
    const std::string key = m_nowPlaying->trackKey();
    // The key is stored before the answer arrives, so later passes over the same track do not ask
    // again, not even when no cover was found.
    if (m_artworkKey == key) return;
    m_artworkKey = key;
    // Clears the former cover at once, so it does not stay beside the new track while the next one
    // loads.
    setArtwork({}, true);
    const auto arrived = [self = QPointer<MediaService>(this), key](const std::optional<QByteArray>& bytes) {
        if (self) self->artworkArrived(key, bytes);
    };
    if (m_nowPlaying->artworkURL) {
        m_covers.fetch(*m_nowPlaying->artworkURL, arrived);
    } else {
        // Without a web address the player's own cover file stands in.
        m_players.cover(m_nowPlaying->source, [arrived](const ScriptResult& result) { arrived(result.data); });
    }
}

void MediaService::artworkArrived(const std::string& key, const std::optional<QByteArray>& bytes)
{
    // If the track went from A to B while A's cover was loading, the bytes come with A's key and
    // are dropped.
    if (m_artworkKey != key) return;
    // Missing or unreadable bytes still signal, with a null image.
    setArtwork(bytes ? decoded(*bytes, artworkSide) : QImage(), true);
}

std::string MediaService::playerName(MediaSource source) const { return m_players.name(source); }

void MediaService::setUpNext(std::vector<UpNextEntry> entries)
{
    if (entries == m_upNext) return;
    m_upNext = std::move(entries);
    emit upNextChanged();
}

void MediaService::loadUpNextIfNeeded()
{
    // The queue is shown only for the music source while it runs, without shuffle and without
    // repeating one track. An unknown shuffle state counts as off, since an empty optional differs
    // from true.
    const bool applies = m_nowPlaying && m_nowPlaying->source == MediaSource::music &&
                         m_running.contains(MediaSource::music) && m_nowPlaying->shuffle != true &&
                         m_nowPlaying->repeatMode != RepeatMode::one;
    if (!applies) {
        m_upNextKey.reset();
        setUpNext({});
        return;
    }
    const RepeatMode mode = m_nowPlaying->repeatMode.value_or(RepeatMode::off);
    const std::string prefix = m_nowPlaying->trackKey() + (mode == RepeatMode::all ? "all" : "off") + "#";
    // The key changes every 30 seconds, so the queue is asked for again during a long track:
    // seconds 65 and 89 both fall in slot 2, second 90 starts slot 3.
    const std::string key = prefix + std::to_string(std::int64_t(std::floor(m_now().secondsSince1970 / 30)));
    if (m_upNextKey == key) return;
    // A new slot for the same track and repeat mode keeps the old entries until the answer comes;
    // another track or mode empties them now.
    if (!m_upNextKey || !m_upNextKey->starts_with(prefix)) setUpNext({});
    m_upNextKey = key;
    m_players.upNext(MediaSource::music, [self = QPointer<MediaService>(this), key, mode](const ScriptResult& result) {
        if (!self || self->m_upNextKey != key) return;
        if (!result.string) {
            // Forgetting the key lets the next pass ask again instead of waiting for the next
            // slot. That pass also empties the list, as no key is left to compare with.
            self->m_upNextKey.reset();
            return;
        }
        self->setUpNext(UpNext::parse(*result.string, false, mode));
    });
}

}  // namespace skerrow
