/*
 * Checks the lyrics lookup in three layers: building request URLs, reading reply bodies, and the
 * client that joins them. The client asks for an exact match first and falls back to a search, and
 * a scripted transport stands in for the network so that each case fixes the replies and then
 * inspects the URLs asked. The results keep "not found" apart from "failed", so a server fault is
 * not taken for missing lyrics.
 */
#include "SkerrowKit/Features/Media/LRCLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

using namespace skerrow;

namespace {

constexpr const char* synced = "[00:01.00]linha";

/// Answers each request with the next reply in line (nothing: the request failed) and keeps the URLs asked.
struct ScriptedTransport {
    std::deque<std::optional<LyricsReply>> replies;
    std::vector<std::string> urls;

    LyricsTransport transport()
    {
        // Answers before returning, so a fetch is complete as soon as the call ends. The lambda
        // holds a pointer to this object, which must outlive it.
        return [this](const std::string& url, std::function<void(std::optional<LyricsReply>)> done) {
            urls.push_back(url);
            // An exhausted script counts as a failed request, so an unexpected extra call cannot
            // succeed by accident.
            auto reply = replies.empty() ? std::optional<LyricsReply>() : replies.front();
            if (!replies.empty()) replies.pop_front();
            done(std::move(reply));
        };
    }

    LyricsFetchResult fetch(const std::string& album, double duration)
    {
        // The "unset" text marks a fetch whose callback never ran.
        LyricsFetchResult out{LyricsFetchResult::Kind::failed, "unset"};
        // The client is a temporary and the callback writes to a local variable. Both hold only
        // because the transport answers at once.
        LRCLibClient(transport()).fetch("Artista", "Faixa", album, duration, [&](LyricsFetchResult r) { out = r; });
        return out;
    }
};

std::string result(double duration, const char* lyrics)
{
    // The lyrics are pasted in unescaped, so they must contain no quote, backslash or line break.
    return R"({"duration":)" + std::to_string(duration) + R"(,"syncedLyrics":")" + lyrics + R"("})";
}

}  // namespace

TEST(LRCLibAPI, buildsTheExactQueryAndTheUserAgent)
{
    // Each UTF-8 byte outside the plain set is escaped, a space becomes %20 rather than a plus,
    // and outer spaces are kept. The duration is rounded: 215.5 becomes 216.
    EXPECT_EQ(LRCLibAPI::getURL("AC/DC & Co", " Faixa ", "Álbum", 215.5),
              "https://lrclib.net/api/get?artist_name=AC%2FDC%20%26%20Co&track_name=%20Faixa%20"
              "&album_name=%C3%81lbum&duration=216");
    EXPECT_EQ(LRCLibAPI::searchURL("a=b", "c"), "https://lrclib.net/api/search?artist_name=a%3Db&track_name=c");
    // A full day, 86400 seconds, is the longest duration accepted; one second more gives no URL.
    EXPECT_EQ(LRCLibAPI::getURL("a", "b", "c", 86400),
              "https://lrclib.net/api/get?artist_name=a&track_name=b&album_name=c&duration=86400");
    for (double bad : {0.0, -1.0, 86401.0, std::nan(""), double(INFINITY)})
        EXPECT_FALSE(LRCLibAPI::getURL("a", "b", "c", bad));
    EXPECT_EQ(LRCLibAPI::userAgent("2.1", "https://brimlet.app/codigo"), "Brimlet/2.1 (https://brimlet.app/codigo)");
    EXPECT_EQ(LRCLibAPI::userAgent("2.1", std::nullopt), "Brimlet/2.1") << "a build without a website names none";
}

TEST(LRCLibAPI, readsOnlySyncedLyrics)
{
    EXPECT_EQ(LRCLibAPI::parseGet(result(200, synced)), synced);
    // Text without a time tag is refused just like null, a number, a list or a page of HTML.
    for (const char* body : {R"({"syncedLyrics":null,"plainLyrics":"x"})", R"({"syncedLyrics":"sem tempo"})",
                             R"([{"syncedLyrics":"[00:01.00]a"}])", "<html>", R"({"syncedLyrics":5})"})
        EXPECT_FALSE(LRCLibAPI::parseGet(body)) << body;
}

TEST(LRCLibAPI, searchTakesTheNearestDurationWithinThreeSeconds)
{
    const auto list = [](std::initializer_list<std::string> items) {
        std::string out = "[";
        // The text starts as "[", so a length above 1 means an item is already there and a comma
        // is due.
        for (const auto& item : items) out += (out.size() > 1 ? "," : "") + item;
        return out + "]";
    };
    // The distances from 201 are 2, 1 and 2, so the middle item wins although it is not listed
    // first.
    EXPECT_EQ(
        LRCLibAPI::parseSearch(list({result(203, "[00:01]c"), result(200, "[00:01]b"), result(199, "[00:01]a")}), 201),
        "[00:01]b");
    // Both items are 2 seconds away, and the one listed first is taken.
    EXPECT_EQ(LRCLibAPI::parseSearch(list({result(203, "[00:01]c"), result(199, "[00:01]a")}), 201), "[00:01]c");
    EXPECT_EQ(LRCLibAPI::parseSearch(list({result(204, "[00:01]c")}), 201), "[00:01]c") << "exactly 3 s";
    EXPECT_FALSE(LRCLibAPI::parseSearch(list({result(204.5, "[00:01]c")}), 201));
    EXPECT_FALSE(LRCLibAPI::parseSearch(list({R"({"syncedLyrics":"[00:01]a"})"}), 201)) << "no duration";
    // The exact duration loses here because its lyrics carry no time tags.
    EXPECT_EQ(LRCLibAPI::parseSearch(list({result(201, "sem tempo"), result(202, "[00:01]b")}), 201), "[00:01]b");
    EXPECT_FALSE(LRCLibAPI::parseSearch(list({result(201, "[00:01]a")}), std::nan("")));
    // One element that is not an object voids the whole list, even beside a good match.
    EXPECT_FALSE(LRCLibAPI::parseSearch(list({result(201, "[00:01]a"), "3"}), 201)) << "not all objects";
    EXPECT_FALSE(LRCLibAPI::parseSearch("{}", 201));
}

TEST(LRCLibClient, triesTheExactLookupThenTheSearch)
{
    using R = LyricsFetchResult;
    const LyricsReply none{404, ""};
    const LyricsReply foundGet{200, result(200, synced)};
    const LyricsReply plainGet{200, R"({"syncedLyrics":null,"plainLyrics":"x"})"};
    const LyricsReply foundSearch{200, "[" + result(200, synced) + "]"};
    const LyricsReply empty{200, "[]"};
    // A 404 or a reply with only plain lyrics moves on to the search; any other failure of the
    // first request ends the fetch at once. With no album or no valid duration the exact lookup
    // cannot be asked, so the search is the only request.
    const struct {
        const char* what;
        std::string album;
        double duration;
        std::vector<std::optional<LyricsReply>> replies;
        R result;
        std::vector<std::string> paths;
    } cases[] = {
        {"found at once", "Álbum", 200, {foundGet}, R::found(synced), {"get"}},
        {"plain lyrics only", "Álbum", 200, {plainGet, foundSearch}, R::found(synced), {"get", "search"}},
        {"absent then found", "Álbum", 200, {none, foundSearch}, R::found(synced), {"get", "search"}},
        {"absent everywhere", "Álbum", 200, {none, empty}, R::notFound(), {"get", "search"}},
        {"search says 404", "Álbum", 200, {none, none}, R::notFound(), {"get", "search"}},
        {"server error", "Álbum", 200, {LyricsReply{500, ""}}, R::failed(), {"get"}},
        {"a redirect is no answer", "Álbum", 200, {LyricsReply{302, ""}}, R::failed(), {"get"}},
        {"not http", "Álbum", 200, {LyricsReply{0, ""}}, R::failed(), {"get"}},
        {"no reply", "Álbum", 200, {std::nullopt}, R::failed(), {"get"}},
        {"search fails", "Álbum", 200, {none, std::nullopt}, R::failed(), {"get", "search"}},
        {"no album", "", 200, {foundSearch}, R::found(synced), {"search"}},
        {"no duration", "Álbum", 0, {empty}, R::notFound(), {"search"}},
        {"a day and more", "Álbum", 86401, {empty}, R::notFound(), {"search"}},
    };
    for (const auto& c : cases) {
        ScriptedTransport server{{c.replies.begin(), c.replies.end()}, {}};
        EXPECT_EQ(server.fetch(c.album, c.duration), c.result) << c.what;
        // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
        ASSERT_EQ(server.urls.size(), c.paths.size()) << c.what;
        // The address before the path is 23 characters long, so comparing 23 plus the path's
        // length leaves the query string out.
        for (std::size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(server.urls[i].substr(0, 23 + c.paths[i].size()), "https://lrclib.net/api/" + c.paths[i])
                << c.what;
    }
}
