#pragma once

#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Features/Media/LRC.h"
#include "SkerrowKit/Features/Media/LRCLib.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class LyricsRepository;
class Preferences;

/// The synced lyrics of the track the music card shows, while the user has lyrics on and the card's full face is
/// seen: from the cache folder, else from the lyrics web service (its one host only, 5 s per request and 8 s in
/// all). A new track empties the lines at once and is looked up after a short wait, so skipping through tracks
/// asks nothing. Main thread only.
class LyricsService : public QObject {
    Q_OBJECT

public:
    /// The wait after a new track before anything is read or asked.
    static constexpr double settle = 0.4;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
        /// The cache folder.
        std::string directory;
        std::string userAgent;
        /// For tests only: where the service's requests go instead, and the certificate trusted there.
        std::optional<WebSession::TestEndpoint> testEndpoint = std::nullopt;
    };

    /// What the lyrics' web session is made with.
    static WebSession::Configuration webConfiguration(std::optional<WebSession::TestEndpoint> testEndpoint);

    explicit LyricsService(Context context, QObject* parent = nullptr);
    ~LyricsService() override;

    /// The track to follow and whether its lyrics can be seen; called again at every read of the player.
    void follow(const std::optional<NowPlaying>& track, bool wanted);
    const std::vector<LyricLine>& lines() const { return m_lines; }

signals:
    void linesChanged();

private:
    void load(const NowPlaying& track, std::uint64_t run);
    void setLines(std::vector<LyricLine> lines);
    void get(const std::string& url, std::function<void(std::optional<LyricsReply>)> done);

    Context m_context;
    std::unique_ptr<WebSession> m_web;
    std::unique_ptr<LyricsRepository> m_repository;
    /// The track's cache key while lyrics are on and wanted; empty otherwise.
    std::string m_identity;
    std::uint64_t m_run = 0;
    CancelAction m_wait;
    std::vector<LyricLine> m_lines;
    /// The answers' context: gone with this, so nothing arrives after.
    QObject m_replies;
};

}  // namespace skerrow
