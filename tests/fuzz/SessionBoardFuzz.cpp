// The sessions folded from a run of hook events, one a line (an event, or a replay's {"time", "payload"}): the
// attention order holds every session once and in order, its counts agree with the sessions, a copy is the same
// board, an ended session is gone and silence prunes them all.
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Support/Json.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

void expectConsistent(const SessionBoard& board)
{
    const auto ordered = board.ordered();
    expect(ordered.size() == board.sessions().size(), "the order does not hold each session once");
    // Sessions that tie under before may stand in either order.
    expect(std::is_sorted(ordered.begin(), ordered.end(), SessionBoard::before), "the order is out of order");
    bool waiting = false, working = false;
    for (const auto& [id, session] : board.sessions()) {
        expect(session.id == id, "a session under another id");
        // This holds one way only: a waiting session may have no reason.
        expect(!session.waitReason || session.state == AgentState::waiting, "a wait reason while not waiting");
        // Both flags can be true at once, from different sessions, so each is gathered over the
        // whole board.
        waiting = waiting || session.state == AgentState::waiting;
        working = working || session.state == AgentState::working;
    }
    expect(board.needsAttention() == waiting, "needs attention disagrees with the sessions");
    expect(board.isWorking() == working, "working disagrees with the sessions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(fuzz::text(data, size));
    SessionBoard board;
    // A fixed start keeps the run the same for the same input, whatever the real clock says.
    Date now{1800000000};
    while (!input.empty()) {
        std::string_view line = input.line();
        // Declared outside the branch because line may come to view it, and parse reads line after
        // the branch ends.
        std::string payload;
        if (const auto replayed = parseJSONObject(line); replayed && replayed->contains("payload")) {
            const auto time = replayed->find("time");
            // The clock only moves forward: from 1800000000, a time of 1800000500 is taken, while
            // 1799999999 leaves it where it was. The upper limit keeps out absurd times.
            if (time != replayed->end() && time->is_number() && time->get<double>() > now.secondsSince1970 &&
                time->get<double>() < 1e10) {
                now = Date{time->get<double>()};
            }
            payload = compactJSON((*replayed)["payload"]);
            line = payload;
        } else {
            // A line without a payload is taken as the event itself, one second after the last
            // time.
            now += 1;
        }
        const auto event = AgentHookEvent::parse(line);
        // A line that is no event leaves the board alone, though the clock may have moved.
        if (!event) continue;
        board.apply(*event, now);
        expect(event->kind != AgentHookEvent::Kind::sessionEnd || !board.session(event->sessionID),
               "an ended session stays");
        expectConsistent(board);
    }
    const SessionBoard copy = board;
    expect(copy == board && copy.ordered() == board.ordered(), "a copy of the board is another board");
    board.endCompactions(now + SessionBoard::compactionBound);
    expectConsistent(board);
    // No event was applied later than now, so one second past the limit should leave no session,
    // whatever the input held.
    board.prune(now + SessionBoard::staleAfter + 1);
    expect(board.sessions().empty() && !board.needsAttention() && !board.isWorking(), "silence prunes nothing");
    return 0;
}
