/*
 * Finds the synced lyrics of the followed track and signals when the lines change. follow runs at
 * every player read but acts only when the track's key changes: it cancels the wait, empties the
 * lines and schedules load. load asks the repository, which reaches the web through get. m_run
 * marks each change of key, and an answer for an earlier run is ignored.
 */
#include "Skerrow/Features/Media/LyricsService.h"

#include "SkerrowKit/Features/Media/LyricsRepository.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QPointer>
#include <QUrl>

#include <utility>

namespace skerrow {
namespace {

constexpr double requestTimeout = 5;
constexpr double resourceTimeout = 8;
/// A search reply lists a few dozen lyrics; one far bigger is no reply of the service's.
constexpr std::size_t replyLimit = 4 * 1024 * 1024;

}  // namespace

WebSession::Configuration LyricsService::webConfiguration(std::optional<WebSession::TestEndpoint> testEndpoint)
{
    return {.requestTimeout = requestTimeout, .resourceTimeout = resourceTimeout, .testEndpoint = testEndpoint};
}

LyricsService::LyricsService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

LyricsService::~LyricsService()
{
    // The scheduled action uses a bare this, so it must be cancelled before the service goes.
    if (m_wait) m_wait();
}

void LyricsService::follow(const std::optional<NowPlaying>& track, bool wanted)
{
    // A setting that was never stored counts as off.
    const bool enabled = m_context.defaults.boolean(LyricsPreference::enabledKey).value_or(false);
    const std::string identity = track && wanted && enabled
                                     ? LyricsCacheKey::make(track->artist, track->title, track->duration)
                                     : "";
    // Repeated reads of one track stop here; otherwise each would restart the wait and the lookup
    // might never begin.
    if (identity == m_identity) return;
    m_identity = identity;
    // Whatever was pending belongs to another track now.
    const std::uint64_t run = ++m_run;
    // m_wait is emptied before the cancel runs, so it cannot be cancelled twice.
    if (m_wait) std::exchange(m_wait, nullptr)();
    setLines({});
    if (identity.empty()) return;
    // With track A at 0 s and B at 0.3 s, A's wait is cancelled and B is looked up at 0.7 s. The
    // track is copied, since the caller's reference is gone by then; a non-empty identity proves
    // it is set.
    m_wait = m_context.scheduler.schedule(settle, [this, run, track = *track] {
        m_wait = nullptr;
        load(track, run);
    });
}

void LyricsService::load(const NowPlaying& track, std::uint64_t run)
{
    // Made at the first load and kept for later tracks, so nothing is set up while lyrics stay
    // off.
    if (!m_repository) {
        LRCLibClient client([this](const std::string& url, std::function<void(std::optional<LyricsReply>)> done) {
            get(url, std::move(done));
        });
        m_repository = std::make_unique<LyricsRepository>(std::move(client),
                                                          std::make_shared<FileLyricsStore>(m_context.directory));
    }
    const QPointer<LyricsService> alive(this);
    m_repository->lines(track.artist, track.title, track.album, track.duration, m_context.now(),
                        [alive, run](std::vector<LyricLine> lines) {
                            // The answer may come after the service is gone or after the key
                            // changed, even to the empty one when lyrics are switched off.
                            if (alive && alive->m_run == run) alive->setLines(std::move(lines));
                        });
}

void LyricsService::get(const std::string& url, std::function<void(std::optional<LyricsReply>)> done)
{
    // Only the lyrics service: the address is ours, but a mistake here must not reach any other host.
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    // A refused address still calls done, with nothing, so the caller is not left waiting. An http
    // address is refused even for the right host.
    if (!address.isValid() || address.scheme() != QLatin1String("https") ||
        address.host().toStdString() != LRCLibAPI::host)
        return done(std::nullopt);
    if (!m_web) m_web = std::make_unique<WebSession>(webConfiguration(m_context.testEndpoint));
    const HttpRequest request{.url = url,
                              .headers = {{"User-Agent", m_context.userAgent}},
                              .timeout = requestTimeout,
                              .keepBody = replyLimit,
                              .endPastLimit = true};
    // m_replies is the last member declared and so the first destroyed, while m_web still exists.
    m_web->send(request, &m_replies, [done = std::move(done)](const WebSession::Result& result) {
        if (result.error) return done(std::nullopt);
        // An HTTP status such as 404 is passed on for the client to judge; 0 stands for a reply
        // without one.
        done(LyricsReply{.status = result.status.value_or(0), .body = result.body});
    });
}

void LyricsService::setLines(std::vector<LyricLine> lines)
{
    if (lines == m_lines) return;
    m_lines = std::move(lines);
    emit linesChanged();
}

}  // namespace skerrow
