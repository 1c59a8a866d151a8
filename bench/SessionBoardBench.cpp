/*
 * Measures the two costs of a hook message: decoding it, and applying it to the alert tracker and
 * the session board. The first benchmark decodes a recorded session outside the timed loop and
 * replays it in order with the recorded times. The second builds one large message up front and
 * times only its parsing.
 */
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/SessionBoard.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace skerrow;

namespace {

struct TimedEvent {
    Date time;
    AgentHookEvent event;
};

/// The events of the replay fixture, decoded once.
std::vector<TimedEvent> replayEvents()
{
    std::ifstream file(SKERROW_FIXTURES_DIR "/Agents/claude-turn-replay.jsonl");
    // Failing here keeps a missing fixture from being timed as a replay of no events.
    if (!file) throw std::runtime_error("missing replay fixture");
    std::vector<TimedEvent> events;
    for (std::string line; std::getline(file, line);) {
        const auto entry = nlohmann::json::parse(line);
        // The payload is an object inside the recorded line, so it is dumped back to text for the
        // parser. Lines the parser gives no event for are left out of the replay.
        if (auto event = AgentHookEvent::parse(entry.at("payload").dump())) {
            events.push_back({Date{entry.at("time").get<double>()}, std::move(*event)});
        }
    }
    return events;
}

/// A permission request to write a file of about 64 KiB, as the helper sends it.
std::string largePermissionRequest()
{
    std::string content;
    // The size is tested before each append, so the content ends at 65,024 bytes or a few more.
    // Dumping then escapes two quotes and a newline in each line, which adds three bytes a line.
    for (int line = 0; content.size() < 64 * 1024 - 512; ++line) {
        content += "export const value" + std::to_string(line) + " = \"valor é " + std::to_string(line) + "\";\n";
    }
    const nlohmann::json payload = {
        {"session_id", "4e1e0c84-c5a9-47e9-aaf9-261ce4570f87"},
        {"transcript_path", "/home/dev/.claude/projects/-home-dev-shop-api/4e1e0c84.jsonl"},
        {"cwd", "/home/dev/shop-api"},
        {"permission_mode", "default"},
        {"hook_event_name", "PermissionRequest"},
        {"tool_name", "Write"},
        {"tool_input", {{"file_path", "/home/dev/shop-api/src/values.ts"}, {"content", content}}},
        {"skerrow_terminal", "com.apple.Terminal"},
        {"skerrow_tty", "/dev/pts/3"},
        {"skerrow_entrypoint", "cli"},
    };
    return payload.dump();
}

}  // namespace

// Every hook message goes through the alert tracker and the board on the main thread.
static void applyReplayToBoard(benchmark::State& state)
{
    const auto events = replayEvents();
    const AgentAlertSettings settings;
    for (auto _ : state) {
        // A new board and tracker for each iteration make every replay start from the same empty
        // state; their construction is part of the measured time.
        SessionBoard board;
        AgentAlertTracker tracker;
        for (const auto& [time, event] : events) {
            benchmark::DoNotOptimize(tracker.apply(event, time, settings, std::nullopt));
            board.apply(event, time);
        }
        benchmark::DoNotOptimize(board);
    }
    // Counts events rather than replays, so the reported rate is events per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
BENCHMARK(applyReplayToBoard);

// The socket server decodes every message before the main thread sees it.
static void decodeLargePermissionRequest(benchmark::State& state)
{
    const std::string message = largePermissionRequest();
    for (auto _ : state) benchmark::DoNotOptimize(AgentHookEvent::parse(message));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
    state.counters["bytes"] = static_cast<double>(message.size());
}
BENCHMARK(decodeLargePermissionRequest);
