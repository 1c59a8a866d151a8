/*
 * Exercises LyricsService from a followed track to the lines shown, with a local HTTPS server in
 * place of the lyrics service. A track must stay followed for the settle time on the manual
 * scheduler before a lookup begins; the cache is tried first, then the exact lookup, and the
 * search only when that finds nothing. The tests count requests and look at the cache folder to
 * show when the service asks, what it keeps and when it stays silent.
 */
#include "Skerrow/Features/Media/LyricsService.h"
#include "SkerrowKit/Features/Media/LyricsCache.h"
#include "SkerrowKit/Features/Media/LyricsRepository.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Given to the service and then expected in the header of both kinds of request.
constexpr const char* userAgent = "Brimlet/2.1 (https://brimlet.example/codigo)";

// Each test gets its own home, server, cache folder and service, so neither cached lyrics nor
// request counts carry over.
class LyricsServiceTest : public testing::Test {
protected:
    // The order is fixed: the server needs the certificate, and the service needs the origin of a
    // server already started. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        certificate = LocalCertificate::make(home.path());
        ASSERT_FALSE(certificate.isNull()) << "openssl made no certificate";
        server = std::make_unique<LocalHttpsServer>(certificate);
        ASSERT_TRUE(server->start());
        defaults.set(LyricsPreference::enabledKey, true);
        lyrics = std::make_unique<LyricsService>(LyricsService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            .now = [] { return Date{1'800'000'000}; },
            .directory = folder.string(),
            .userAgent = userAgent,
            .testEndpoint = WebSession::TestEndpoint{server->origin(), {certificate.certificate}}});
    }

    /// Follows the track past the wait, until `requests` have reached the server and the service has answered.
    void play(const NowPlaying& track, std::size_t requests)
    {
        // `requests` is the total since the server started, not the number this call causes. The
        // second wait's result is ignored on purpose: a lookup that fails leaves the lines empty,
        // so that wait simply runs out and the test goes on.
        lyrics->follow(track, true);
        scheduler.advance(LyricsService::settle);
        ASSERT_TRUE(waitUntil([&] { return server->requests().size() >= requests; }));
        // The answer's way back to the service: one more turn of the loop once the reply is read.
        waitUntil([&] { return !lyrics->lines().empty(); }, 2000);
    }

    // Builds the name from the same key as the cache. The album is no part of it, though the exact
    // lookup sends it.
    fs::path cacheFile(const NowPlaying& track) const
    {
        return folder / LyricsCacheKey::fileName(LyricsCacheKey::make(track.artist, track.title, track.duration));
    }

    TempHome home;
    // Only a path at this point; the service creates the folder when it has something to keep.
    fs::path folder = home.dataFolder() / "lyrics";
    LocalCertificate certificate;
    std::unique_ptr<LocalHttpsServer> server;
    ManualScheduler scheduler;
    MemoryPreferences defaults;
    std::unique_ptr<LyricsService> lyrics;
    // The ampersand and spaces test the escaping of the query, and 200.6 the rounding of the
    // duration.
    NowPlaying track{.title = "Faixa", .artist = "Artista & Cia", .album = "Disco", .duration = 200.6};
};

}  // namespace

TEST_F(LyricsServiceTest, asksTheExactLookupThenTheSearchAndKeepsTheAnswer)
{
    // A 404 means the exact lookup knows no such track, which is the case that leads on to the
    // search.
    server->answersByPath["/api/get"] = {404, R"({"code":404})"};
    server->answersByPath["/api/search"] = {200, QByteArray::fromStdString(readFixture("lyrics/search.json"))};
    play(track, 2);
    ASSERT_EQ(server->requests().size(), 2u);
    const auto& get = server->requests()[0];
    // The ampersand must travel as %26, or the artist would end at it and the rest be read as
    // another parameter. The duration 200.6 is sent as 201.
    EXPECT_EQ(get.path, "/api/get?artist_name=Artista%20%26%20Cia&track_name=Faixa&album_name=Disco&duration=201");
    EXPECT_EQ(get.headers.value("user-agent"), userAgent);
    // The search leaves out the album and the duration; the duration serves afterwards to choose
    // among the results.
    EXPECT_EQ(server->requests()[1].path, "/api/search?artist_name=Artista%20%26%20Cia&track_name=Faixa");
    EXPECT_EQ(server->requests()[1].headers.value("user-agent"), userAgent);
    EXPECT_EQ(lyrics->lines(), (std::vector<LyricLine>{{1, "um"}, {2.5, "dois"}, {4, "três"}}))
        << "the result nearest the track's duration";

    // Folder and file are open to their owner alone.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(cacheFile(track)), 0600u);
    // savedAt is the fixed clock of SetUp, 1,800,000,000 seconds, written as a UTC time.
    EXPECT_EQ(readFile(cacheFile(track)),
              R"({"lrc":"[00:01.00]um\n[00:02.50]dois\n[00:04.00]três","savedAt":"2027-01-15T08:00:00Z"})");

    // Another track empties the lines at once; the first one again comes from the cache alone.
    lyrics->follow(NowPlaying{.title = "Outra", .artist = "Artista", .duration = 100}, true);
    // Checked before the scheduler moves, so the old lines do not linger through the settle time.
    EXPECT_TRUE(lyrics->lines().empty());
    lyrics->follow(track, true);
    scheduler.advance(LyricsService::settle);
    // Read without waiting for the network: cached lines are there as soon as the settle time is
    // over, and the request count stays at 2.
    EXPECT_EQ(lyrics->lines().size(), 3u);
    EXPECT_EQ(server->requests().size(), 2u);
}

TEST_F(LyricsServiceTest, asksNothingWhileOffUnwantedOrSkippedThrough)
{
    // First the preference is off, then it is on but the caller does not want lyrics. Ten seconds
    // pass each time, so a lookup wrongly scheduled would have begun.
    defaults.set(LyricsPreference::enabledKey, false);
    lyrics->follow(track, true);
    scheduler.advance(10);
    defaults.set(LyricsPreference::enabledKey, true);
    lyrics->follow(track, false);
    scheduler.advance(10);
    for (int i = 0; i < 5; ++i) {
        lyrics->follow(NowPlaying{.title = "Faixa " + std::to_string(i), .artist = "Artista", .duration = 100}, true);
        // Each track gives way to the next after 0.3 s, before it has settled, so none of the five
        // is looked up.
        scheduler.advance(0.3);
    }
    // Drops the last track too, which would otherwise settle during the ten seconds that follow.
    lyrics->follow(std::nullopt, true);
    scheduler.advance(10);
    QCoreApplication::processEvents();
    // Counts connections rather than requests, so even one opened without asking anything would
    // show.
    EXPECT_EQ(server->connections(), 0);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(LyricsServiceTest, keepsNothingOfAFailureNorFollowsARedirect)
{
    server->status = 302;
    server->extraHeaders = "Location: https://elsewhere.example/api/get\r\n";
    play(track, 1);
    EXPECT_TRUE(lyrics->lines().empty());
    // One request also means that the search was not tried, unlike after a 404.
    EXPECT_EQ(server->requests().size(), 1u) << "the redirect ends the lookup";
    EXPECT_FALSE(fs::exists(cacheFile(track)));

    // The next time the track comes, the service is asked again.
    server->status = 500;
    server->extraHeaders.clear();
    // Following nothing in between makes the same track leave and come again.
    lyrics->follow(std::nullopt, true);
    // Two in total: one from the redirect and one from this attempt.
    play(track, 2);
    EXPECT_EQ(server->requests().size(), 2u) << "a server error asks no search";
    EXPECT_FALSE(fs::exists(cacheFile(track)));
}
