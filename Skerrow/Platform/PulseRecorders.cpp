/*
 * Follows the sound server's sources, clients and recording streams and turns them into one
 * report. Each query is a chain of asynchronous lists: sources give the microphones, clients give
 * process ids and names, and source outputs are matched against both. The steps share the
 * Connection's fields, so one query runs at a time and requests made meanwhile fold into a single
 * follow-up. Reports are posted to the thread that made the connection, while refresh takes the
 * loop's lock before touching that state.
 */
#include "Skerrow/Platform/PulseRecorders.h"

#include "Skerrow/Platform/PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <charconv>
#include <map>
#include <set>
#include <string_view>

namespace skerrow {
namespace {

/// Level meters open a recording stream of their own to draw a bar; they record nothing.
constexpr std::string_view meterApplications[] = {"org.PulseAudio.pavucontrol"};

std::string property(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? std::string(value) : std::string();
}

// The whole text must be a positive number that fits: "4321" gives 4321, while "4321x", "-5" and
// an empty text give 0.
std::int32_t pidOf(const std::string& text)
{
    std::int32_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    return error == std::errc() && end == text.data() + text.size() && pid > 0 ? pid : 0;
}

}  // namespace

/// Everything here is touched on the server's thread, or under its lock.
struct PulseRecorders::Connection {
    Changed changed;
    bool querying = false;
    /// Queries asked for while one runs: one more follows it.
    bool again = false;
    // Whether at least one of the waiting requests came from a server change; the follow-up
    // reports itself as a change if so.
    bool againChanged = false;
    /// Whether the running query follows a change on the server.
    bool changedNow = false;
    // One query in its three steps.
    std::set<std::uint32_t> microphones;
    bool running = false;
    /// The server's own record of a client's process (PipeWire's), which the client cannot choose.
    std::map<std::uint32_t, std::int32_t> clientPIDs;
    // Fallback names for streams that carry no application name of their own.
    std::map<std::uint32_t, std::string> clientNames;
    std::optional<std::vector<AudioRecorder>> recorders;
    /// Goes first: no handler runs once it is gone.
    PulseConnection pulse{
        {.events = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT |
                                          PA_SUBSCRIPTION_MASK_CLIENT),
         .waitForServer = true},
        {.ready = [this](pa_context*) { query(true); },
         .changed = [this] { query(true); },
         .lost = [this](int) { return lost(); }}};

    void post(AudioInputs inputs, bool fromChange)
    {
        // The callback is copied into the work, so it stays valid even when the receiver calls
        // stop() from within it.
        pulse.post([changed = changed, inputs = std::move(inputs), fromChange] { changed(inputs, fromChange); });
    }

    /// A server that goes reports nothing running, and is not waited for again.
    bool lost()
    {
        post({.running = false, .recorders = std::vector<AudioRecorder>()}, true);
        // No retry follows, and start() does nothing while the Connection exists, so following a
        // new server takes stop() and then start().
        return false;
    }

    void query(bool fromChange)
    {
        // The lists of a running query must not be cleared under it. Three events during one query
        // lead to one more query, not three.
        if (querying) {
            again = true;
            againChanged = againChanged || fromChange;
            return;
        }
        querying = true;
        changedNow = fromChange;
        microphones.clear();
        running = false;
        clientPIDs.clear();
        clientNames.clear();
        // An empty list rather than none: the output step appends to it, and it stays empty when
        // nobody records.
        recorders = std::vector<AudioRecorder>();
        if (pa_operation* op = pa_context_get_source_info_list(pulse.context(), &Connection::source, this)) {
            pa_operation_unref(op);
        } else {
            // No request went out, so no callback will come to end the query.
            finish(false);
        }
    }

    void finish(bool read)
    {
        querying = false;
        // An incomplete list is reported as unknown, not as nobody recording; the running flag
        // keeps what the source step had found.
        if (!read) recorders.reset();
        post({.running = running, .recorders = recorders}, changedNow);
        // Both flags are cleared before the next query starts, so requests made during that one
        // are counted afresh.
        if (std::exchange(again, false)) query(std::exchange(againChanged, false));
    }

    // The server calls this once per source with eol 0, then once with a positive eol at the end,
    // or a negative one on failure. The end starts the client list; the other two steps follow the
    // same pattern.
    static void source(pa_context* context, const pa_source_info* info, int eol, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        if (eol < 0) return self->finish(false);
        if (eol == 0) {
            // A monitor names the sink it listens to; leaving it out here also keeps its streams
            // out of the output step.
            if (info->monitor_of_sink != PA_INVALID_INDEX) return;
            self->microphones.insert(info->index);
            if (info->state == PA_SOURCE_RUNNING) self->running = true;
            return;
        }
        if (pa_operation* op = pa_context_get_client_info_list(context, &Connection::client, self))
            pa_operation_unref(op);
        else self->finish(false);
    }

    static void client(pa_context* context, const pa_client_info* info, int eol, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        if (eol < 0) return self->finish(false);
        if (eol == 0) {
            // Stored only when valid, so that a missing or malformed value leaves the lookup to
            // the stream's own property.
            if (const auto pid = pidOf(property(info->proplist, "pipewire.sec.pid")))
                self->clientPIDs[info->index] = pid;
            if (info->name) self->clientNames[info->index] = info->name;
            return;
        }
        if (pa_operation* op = pa_context_get_source_output_info_list(context, &Connection::output, self))
            pa_operation_unref(op);
        else self->finish(false);
    }

    static void output(pa_context*, const pa_source_output_info* info, int eol, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        if (eol < 0) return self->finish(false);
        if (eol > 0) return self->finish(true);
        // A corked stream is paused and takes no sound, so it does not count as recording.
        if (!self->microphones.contains(info->source) || info->corked) return;
        const std::string application = property(info->proplist, PA_PROP_APPLICATION_ID);
        for (const std::string_view meter : meterApplications) {
            if (application == meter) return;
        }
        AudioRecorder recorder;
        const auto known = self->clientPIDs.find(info->client);
        // The server's record wins over the stream's claim: if client 7 is recorded as 4321 and
        // its stream says 99, the result is 4321. With neither usable, the pid is 0.
        recorder.pid = known != self->clientPIDs.end()
                           ? known->second
                           : pidOf(property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID));
        recorder.name = property(info->proplist, PA_PROP_APPLICATION_NAME);
        if (recorder.name.empty()) {
            if (const auto name = self->clientNames.find(info->client); name != self->clientNames.end())
                recorder.name = name->second;
        }
        self->recorders->push_back(std::move(recorder));
    }
};

PulseRecorders::PulseRecorders() = default;

PulseRecorders::~PulseRecorders() { stop(); }

void PulseRecorders::start(Changed changed)
{
    if (m_connection) return;
    auto connection = std::make_unique<Connection>();
    connection->changed = std::move(changed);
    // Kept only when the loop runs, so a failed start can be tried again. Callbacks may already be
    // running here; moving the pointer does not move the Connection they use.
    if (connection->pulse.start()) m_connection = std::move(connection);
}

void PulseRecorders::stop() { m_connection.reset(); }

void PulseRecorders::refresh()
{
    if (!m_connection) return;
    // The loop thread changes the same query state in its callbacks, so both the readiness check
    // and the query need the lock.
    const PulseConnection::Lock lock(m_connection->pulse);
    if (m_connection->pulse.isReady()) m_connection->query(false);
}

}  // namespace skerrow
