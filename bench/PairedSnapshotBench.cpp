/*
 * Times the road of a session snapshot from host to viewer, then two stretches of it alone: making
 * the shared form, and sealing and opening a plain block. Inputs, keys and channels are made
 * before the timed loops, so only the repeated work counts. The two channels share one random key
 * and take opposite directions, so that one opens what the other seals. They live through all
 * rounds, and each round opens its own frame before the next is sealed.
 */
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/FrameBuffer.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/SecureChannel.h"

#include <benchmark/benchmark.h>

using namespace skerrow;

// A full snapshot of 40 sessions goes from the host's local sessions to the viewer's decoded message: made, encoded,
// sealed, framed, reassembled, opened and decoded. Budget: well under 5 ms, since the host does this for every
// ready viewer at every push.
namespace {

std::vector<AgentSession> localSessions()
{
    std::vector<AgentSession> sessions;
    for (int i = 0; i < 40; ++i) {
        AgentSession s;
        // Counting up from a 12-digit number keeps each id at 36 characters, so the sessions
        // differ without changing the frame's size through their ids.
        s.id = "5f0c8a2e-1d3b-4c6a-9e7f-" + std::to_string(100000000000 + i);
        s.cwd = "/home/ana/projetos/servico-de-pagamentos-" + std::to_string(i);
        s.state = static_cast<AgentState>(i % 3);
        // Runs from 1000 to 1039, before the Date{2000} the benchmarks pass when sharing.
        s.updatedAt = Date{1000.0 + i};
        sessions.push_back(std::move(s));
    }
    return sessions;
}

}  // namespace

static void sealSendOpenFortySessions(benchmark::State& state)
{
    const auto sessions = localSessions();
    const Bytes key = Crypto::randomBytes(32);
    SecureChannel host(key, SecureChannel::Direction::ownerToViewer);
    SecureChannel viewer(key, SecureChannel::Direction::viewerToOwner);
    FrameBuffer buffer;
    std::size_t sealedBytes = 0;
    for (auto _ : state) {
        std::vector<RemoteSessionDTO> shared;
        shared.reserve(sessions.size());
        for (const auto& s : sessions) shared.emplace_back(s, Date{2000});
        // The list is moved into the message, which is why each round builds it again.
        const Bytes frame = PairedWire::frame(host.seal(PairedMessage(std::move(shared)).encoded()));
        sealedBytes = frame.size();
        const auto frames = buffer.append(frame);
        // The checked access throws if the buffer gave back no whole frame, so a broken round
        // cannot pass as a fast one.
        auto message = PairedMessage::decode(viewer.open(frames.at(0)));
        benchmark::DoNotOptimize(message);
    }
    // Reports the size of the last round's frame, set once outside the timed loop.
    state.counters["frameBytes"] = static_cast<double>(sealedBytes);
}
BENCHMARK(sealSendOpenFortySessions)->Unit(benchmark::kMicrosecond);

static void sharedFormOfFortySessions(benchmark::State& state)
{
    const auto sessions = localSessions();
    for (auto _ : state) {
        std::vector<RemoteSessionDTO> shared;
        // No space is reserved here, so the growth of the list is part of the time.
        for (const auto& s : sessions) shared.emplace_back(s, Date{2000});
        benchmark::DoNotOptimize(shared);
    }
}
BENCHMARK(sharedFormOfFortySessions)->Unit(benchmark::kMicrosecond);

static void sealAndOpenSixKilobytes(benchmark::State& state)
{
    const Bytes key = Crypto::randomBytes(32);
    SecureChannel host(key, SecureChannel::Direction::ownerToViewer);
    SecureChannel viewer(key, SecureChannel::Direction::viewerToOwner);
    const Bytes plain(4400, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(viewer.open(host.seal(plain)));
}
BENCHMARK(sealAndOpenSixKilobytes)->Unit(benchmark::kMicrosecond);
