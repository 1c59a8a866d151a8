// One large edit request of each of the worst shapes, run by hand (build/bench/bench/LargeRequestBench): the work
// off the main thread (reading the event, its preview and risk) and on it (the queue and the approval card's
// lines), each timed, with the memory the request keeps once it waits. The goal: a 1 MiB request of any shape
// costs under 20 MB and under 50 ms of main-thread time.
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/PermissionQueue.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <string>

using namespace skerrow;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t size = 1 << 20;

// Drops each callback and hands back a cancel action that does nothing, so no timer the card asks
// for can fire while it is timed.
class Never : public Scheduling {
public:
    CancelAction schedule(double, std::function<void()>) override
    {
        return [] {};
    }
};

// Adds whole copies only, so no character is cut in half and the text may end just short of size:
// "é\n" takes 3 bytes in UTF-8 and stops at 1,048,575 of 1,048,576. The piece must not be empty,
// or the loop would never end.
std::string repeated(std::string_view piece)
{
    std::string text;
    while (text.size() + piece.size() <= size) text += piece;
    return text;
}

// The dump escapes each newline as two characters, so a message can be well over 1 MiB: "a\n"
// grows from 2 bytes to 3, about 1.5 MiB in all.
std::string event(const std::string& tool, nlohmann::json input)
{
    return nlohmann::json{{"hook_event_name", "PermissionRequest"},
                          {"session_id", "bench"},
                          {"cwd", "/tmp/bench"},
                          {"tool_name", tool},
                          {"tool_input", std::move(input)}}
        .dump();
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Only the difference between two readings is used, which cancels what the process already holds.
double heldMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nlohmann::json edits = nlohmann::json::array();
    for (int i = 0; i < 20000; ++i) edits.push_back({{"old_string", "a\nb"}, {"new_string", "c\nd"}});
    // All messages are built before the loop, so making them is in no timing and their memory is
    // in each starting reading.
    const struct {
        const char* name;
        std::string message;
    } shapes[] = {
        {"Edit, 1 MiB of \"a\\n\"",
         event("Edit", {{"file_path", "/p/a"}, {"old_string", repeated("a\n")}, {"new_string", "b"}})},
        {"Edit, one 1 MiB line",
         event("Edit", {{"file_path", "/p/a"}, {"old_string", repeated("x")}, {"new_string", "b"}})},
        {"Write, 1 MiB of \"é\\n\"", event("Write", {{"file_path", "/p/a"}, {"content", repeated("é\n")}})},
        {"MultiEdit, 20,000 edits", event("MultiEdit", {{"file_path", "/p/a"}, {"edits", edits}})},
        {"Bash, 1 MiB command", event("Bash", {{"command", repeated("echo a && ")}})},
    };
    Never never;
    std::printf("%-26s %10s %14s %14s %12s\n", "shape", "bytes", "off main (ms)", "on main (ms)", "kept (MB)");
    for (const auto& shape : shapes) {
        // Read before parsing, so the event, the queue and the card all count towards what is
        // kept.
        const double before = heldMegabytes();
        auto start = Clock::now();
        const auto parsed = AgentHookEvent::parse(shape.message);
        if (!parsed) return 1;
        PendingPermission request = PermissionQueue::requestFor(*parsed);
        const double off = millisecondsSince(start);

        start = Clock::now();
        // Queue and card are made anew for each shape and freed at the end of its round, before
        // the next starting reading.
        PermissionQueue queue;
        queue.add("r1", std::move(request), Date{0});
        ApprovalShowing showing;
        ApprovalCardModel card({.scheduler = never,
                                .clock = [] { return Date{0}; },
                                .showing = showing,
                                .home = "/home/u",
                                .answer = [](PermissionAnswer) {}});
        // The card needs the pending list before its lines and command are asked for.
        card.setPending(queue.pending);
        // The lines and the command stay in named locals, so they are still held when the memory
        // is read below.
        const auto lines = card.diffLines();
        const QString command = card.command();
        const double on = millisecondsSince(start);
        std::printf("%-26s %10zu %14.1f %14.1f %12.1f\n", shape.name, shape.message.size(), off, on,
                    heldMegabytes() - before);
    }
    return 0;
}
