/*
 * Runs lyrics lookups against an in-memory cache and a fake transport, so each test can count what
 * reached either one. The transport logs the URL and answers at once with `reply`, so the callback
 * has already run when the `lines` helper returns. A test therefore sets `reply` and seeds the
 * store before it asks. Time stands still at `now`, and entries are aged by dating them back from
 * it.
 */
#include "SkerrowKit/Features/Media/LyricsRepository.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace skerrow;

namespace {

constexpr const char* song = "[00:01.00]um\n[00:02.00]dois";
const Date now{1'800'000'000};
constexpr TimeInterval day = 24 * 3600;

struct MemoryStore : LyricsStore {
    std::map<std::string, LyricsCacheEntry> entries;
    int loads = 0;
    std::optional<LyricsCacheEntry> load(const std::string& key) override
    {
        ++loads;
        const auto found = entries.find(key);
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    }
    void save(const LyricsCacheEntry& entry, const std::string& key) override { entries[key] = entry; }
};

class LyricsRepositoryTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::vector<std::string> urls;
    std::optional<LyricsReply> reply;
    // Has to stay declared after the store: members are built in declaration order, and this
    // initialiser reads it.
    LyricsRepository repository{LRCLibClient([this](const std::string& url, auto done) {
                                    urls.push_back(url);
                                    done(reply);
                                }),
                                store};

    std::vector<LyricLine> lines(const std::string& artist = "Artista", const std::string& track = "Faixa",
                                 double duration = 200)
    {
        // The placeholder line makes a callback that never ran visible, since the result would
        // then not be empty.
        std::vector<LyricLine> out{{-1, "unset"}};
        repository.lines(artist, track, "", duration, now, [&](std::vector<LyricLine> got) { out = std::move(got); });
        return out;
    }
    std::string key() const { return LyricsCacheKey::make("Artista", "Faixa", 200); }
};

}  // namespace

TEST_F(LyricsRepositoryTest, asksNothingForATrackItCannotLookUp)
{
    // NaN needs its own case because it compares false with everything, so a plain "duration <= 0"
    // check would let it through.
    for (double duration : {0.0, -5.0, std::nan("")}) EXPECT_TRUE(lines("Artista", "Faixa", duration).empty());
    EXPECT_TRUE(lines("   ").empty());
    EXPECT_TRUE(lines("Artista", "").empty());
    // No load at all means the refusal comes before the cache is read, not just before the
    // network.
    EXPECT_EQ(store->loads, 0);
    EXPECT_TRUE(urls.empty());
}

TEST_F(LyricsRepositoryTest, keepsEveryDefiniteAnswerAndNoFailure)
{
    reply = LyricsReply{500, ""};
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(store->entries.empty()) << "a failure is not kept";
    EXPECT_EQ(urls.size(), 1u);

    reply = LyricsReply{200, R"([{"duration":200,"syncedLyrics":"[00:01.00]um\n[00:02.00]dois"}])"};
    EXPECT_EQ(lines(), LRC::parse(song));
    ASSERT_EQ(urls.size(), 2u) << "the failure is asked again";
    EXPECT_EQ(store->entries.at(key()), (LyricsCacheEntry{song, now}));
    // The entry was saved under the key for "Artista" and "Faixa", so a hit here shows that the
    // key ignores case.
    EXPECT_EQ(lines("artista", "FAIXA"), LRC::parse(song)) << "from the cache, whatever the case";
    EXPECT_EQ(urls.size(), 2u);
}

TEST_F(LyricsRepositoryTest, believesAMissForAWeek)
{
    reply = LyricsReply{200, "[]"};
    // Three days is inside the week, so the stored miss answers and no URL is added; eight days,
    // below, is past it.
    store->entries[key()] = {std::nullopt, now - 3 * day};
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(urls.empty());

    store->entries[key()] = {std::nullopt, now - 8 * day};
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(urls.size(), 1u);
    EXPECT_EQ(store->entries.at(key()), (LyricsCacheEntry{std::nullopt, now})) << "the miss is renewed";

    // The text has no time tags, so it parses to no lines, yet it still counts as kept lyrics: age
    // expires a miss, not a text.
    store->entries[key()] = {"sem tempo", now - 400 * day};
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(urls.size(), 1u) << "kept lyrics are never asked again";
}
