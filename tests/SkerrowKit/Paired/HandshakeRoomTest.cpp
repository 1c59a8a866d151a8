/*
 * Tests the rules that decide which connections may stay while handshakes are under way. Both
 * functions take the list of open connections and return a verdict: whether the one in question is
 * admitted, and which other, if any, is closed for it. arrive judges a newcomer that is not in the
 * list yet, while speak judges a listed silent connection that begins to talk. Silent connections
 * have their own bound; speaking and settled ones share another.
 */
#include "SkerrowKit/Paired/HandshakeRoom.h"

#include <gtest/gtest.h>

namespace skerrow {
namespace {

using HandshakeRoom::Open;
using HandshakeRoom::Stage;
using HandshakeRoom::Verdict;

/// `count` connections of `origin` at `stage`, numbered on from `first`.
std::vector<Open> many(std::size_t count, const std::string& origin, Stage stage, std::uint64_t first)
{
    std::vector<Open> open;
    // The numbers stand for age: the lowest is the oldest. A case can therefore list a younger
    // connection first and still expect the older one to be closed.
    for (std::size_t i = 0; i < count; ++i) open.push_back({first + i, origin, stage});
    return open;
}

std::vector<Open> joined(std::initializer_list<std::vector<Open>> parts)
{
    std::vector<Open> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The cases are built from the real bounds, so they follow when a bound changes. One of them fills
// the silent places with two halves, which works only while maxSilent is even.
constexpr auto silentBound = HandshakeRoom::maxSilent;
constexpr auto spokenBound = HandshakeRoom::maxSpoken;
constexpr auto perOrigin = HandshakeRoom::maxSpeakingPerOrigin;

}  // namespace

TEST(HandshakeRoomTest, aNewcomerIsRefusedOnlyWhenEveryPlaceIsSettledAndOtherwiseTakesASilentOnesPlace)
{
    struct Case {
        const char* name;
        std::vector<Open> open;
        std::string origin;
        Verdict verdict;
    };
    // An empty verdict means admitted with nothing closed, so only refusals spell out admitted.
    // When the silent places are full, the machine holding the most loses its oldest; on a tie the
    // newcomer's own machine pays, which is why 100 is closed there although 1 is older.
    const Case cases[] = {
        {"room", many(3, "loopback", Stage::silent, 1), "loopback", {}},
        {"every place settled",
         many(spokenBound, "192.168.1.5", Stage::settled, 1),
         "loopback",
         {.admitted = false, .closes = std::nullopt}},
        {"silent ones full: the oldest of the same machine",
         many(silentBound, "loopback", Stage::silent, 10),
         "loopback",
         {.closes = 10}},
        {"silent ones full: the fullest machine gives way, not the newcomer's",
         joined({many(2, "192.168.1.9", Stage::silent, 1), many(silentBound - 2, "192.168.1.5", Stage::silent, 50)}),
         "192.168.1.9",
         {.closes = 50}},
        {"as full as the newcomer's: its own gives way",
         joined({many(silentBound / 2, "192.168.1.5", Stage::silent, 1),
                 many(silentBound / 2, "192.168.1.9", Stage::silent, 100)}),
         "192.168.1.9",
         {.closes = 100}},
        {"speaking ones never give way to a newcomer",
         joined({many(spokenBound, "loopback", Stage::speaking, 1), many(3, "loopback", Stage::silent, 20)}),
         "loopback",
         {}},
    };
    for (const auto& c : cases) EXPECT_EQ(HandshakeRoom::arrive(c.open, c.origin), c.verdict) << c.name;
}

TEST(HandshakeRoomTest, aSpeakerIsBoundedPerOriginAndInAllWithTheSettledOnes)
{
    struct Case {
        const char* name;
        std::vector<Open> open;
        std::uint64_t speaker;
        Verdict verdict;
    };
    // The speaker is already in the list but still silent, as it is judged before its stage
    // changes. Its number, 999, makes it the youngest, so an older connection is expected to go in
    // its place.
    const auto speaker = [](const std::string& origin) { return std::vector<Open>{{999, origin, Stage::silent}}; };
    // The limit per origin counts the speaker: perOrigin - 1 others leave room, while perOrigin
    // others cost the oldest, 5. When the shared bound is full, a speaking connection gives way
    // and a settled one never does. Where 30 and 20 are the only ones speaking, their origins tie
    // with one each, and the older, 20, is closed although it is listed second.
    const Case cases[] = {
        {"room", joined({many(perOrigin - 1, "loopback", Stage::speaking, 1), speaker("loopback")}), 999, {}},
        {"its origin full: its oldest speaking one",
         joined({many(perOrigin, "loopback", Stage::speaking, 5), speaker("loopback")}),
         999,
         {.closes = 5}},
        {"another origin's speaking ones stay",
         joined({many(perOrigin, "192.168.1.5", Stage::speaking, 5), speaker("loopback")}),
         999,
         {}},
        {"all full: the origin with the most speaking ones",
         joined({many(spokenBound - 2, "192.168.1.5", Stage::settled, 1), many(1, "192.168.1.7", Stage::speaking, 30),
                 many(1, "192.168.1.8", Stage::speaking, 20), speaker("loopback")}),
         999,
         {.closes = 20}},
        {"all settled: the speaker is refused",
         joined({many(spokenBound, "192.168.1.5", Stage::settled, 1), speaker("loopback")}),
         999,
         {.admitted = false, .closes = std::nullopt}},
        {"all full and as many speaking: the origin of the oldest gives way",
         joined({many(spokenBound - 1, "192.168.1.5", Stage::settled, 1), many(1, "192.168.1.7", Stage::speaking, 30),
                 speaker("loopback")}),
         999,
         {.closes = 30}},
        {"all full and its own origin the fullest: its older one gives way",
         joined({many(spokenBound - 1, "192.168.1.5", Stage::settled, 1), many(1, "loopback", Stage::speaking, 40),
                 speaker("loopback")}),
         999,
         {.closes = 40}},
    };
    // With nothing but settled connections up to the bound there is no one to close, so the
    // speaker itself is turned away.
    for (const auto& c : cases) EXPECT_EQ(HandshakeRoom::speak(c.open, c.speaker), c.verdict) << c.name;
}

}  // namespace skerrow
