#include "Skerrow/Platform/PulseTap.h"

#include "Skerrow/Platform/PulseConnection.h"

#include "SkerrowKit/Agents/ProcFiles.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace skerrow {
namespace {

const char* stepName(PulseTap::Failure::Step step)
{
    switch (step) {
    case PulseTap::Failure::Step::tap: return "tap";
    case PulseTap::Failure::Step::start: return "start";
    case PulseTap::Failure::Step::microphone: return "microphone";
    case PulseTap::Failure::Step::process: break;
    }
    return "process";
}

std::optional<std::int64_t> parentOf(std::int64_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    if (!file) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto stat = ProcFiles::stat(bytes);
    if (!stat) return std::nullopt;
    return stat->parentID;
}

/// One playback stream of the server.
struct Input {
    std::uint32_t index = PA_INVALID_INDEX;
    pa_sample_spec sample{};
    bool corked = false;
};

}  // namespace

std::string PulseTap::Failure::text() const { return std::string(stepName(step)) + "(" + std::to_string(code) + ")"; }

bool PulseTap::isWithin(std::int64_t child, std::int64_t pid)
{
    // Deep enough for a player's helpers; a loop in a torn read cannot run away.
    for (int depth = 0; depth < 32 && child > 1; ++depth) {
        if (child == pid) return true;
        const auto parent = parentOf(child);
        if (!parent || *parent == child) return false;
        child = *parent;
    }
    return child == pid;
}

/// Everything here is touched on the tap's thread, or under its lock.
struct PulseTap::Connection {
    std::int64_t pid = 0;
    /// Set when the tap records the microphone instead of a process, at this rate.
    std::optional<int> microphoneRate;
    Handlers handlers;
    pa_stream* stream = nullptr;
    /// The sink input (or the source) recorded now, and its stream's format.
    std::uint32_t recorded = PA_INVALID_INDEX;
    int channels = 0;
    float rate = 0;
    /// Until the first recording begins, a failure ends the tap and is reported; after it, the tap follows.
    bool begun = false;
    bool ended = false;
    bool listing = false;
    bool again = false;
    std::vector<Input> inputs;
    /// The default source found by the running look, when it is a microphone: its name and index.
    std::optional<std::pair<std::string, std::uint32_t>> microphone;
    /// Goes first: no handler runs once it is gone.
    PulseConnection pulse{
        {.events = microphoneRate ? pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER)
                                  : PA_SUBSCRIPTION_MASK_SINK_INPUT,
         .threadName = "brimlet.audio"},
        {.ready = [this](pa_context*) { list(); },
         .changed =
             [this] {
                 if (!ended) list();
             },
         .lost = [this](int code) { return lost(code); }}};

    Connection(std::int64_t pid, std::optional<int> microphoneRate, Handlers handlers)
        : pid(pid), microphoneRate(microphoneRate), handlers(std::move(handlers))
    {
    }

    void fail(Failure::Step step, int code)
    {
        ended = true;
        closeStream();
        pulse.drop();
        pulse.post([failed = handlers.failed, failure = Failure{step, code}] {
            if (failed) failed(failure);
        });
    }

    void silent()
    {
        if (handlers.silent) handlers.silent();
    }

    void closeStream()
    {
        recorded = PA_INVALID_INDEX;
        if (!stream) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    /// The server went, or never answered: tried again once the tap has begun.
    bool lost(int code)
    {
        if (!begun) {
            fail(Failure::Step::process, code);
            return false;
        }
        closeStream();
        listing = false;
        again = false;
        silent();
        return true;
    }

    void list()
    {
        if (listing) {
            again = true;
            return;
        }
        listing = true;
        inputs.clear();
        pa_operation* op = microphoneRate
                               ? pa_context_get_server_info(pulse.context(), &Connection::server, this)
                               : pa_context_get_sink_input_info_list(pulse.context(), &Connection::input, this);
        if (op) pa_operation_unref(op);
        else listing = false;
    }

    static void server(pa_context* context, const pa_server_info* info, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        const char* name = info ? info->default_source_name : nullptr;
        self->microphone.reset();
        if (!name || !*name) return self->microphoneListed();
        pa_operation* op = pa_context_get_source_info_by_name(context, name, &Connection::source, self);
        if (op) pa_operation_unref(op);
        else self->microphoneListed();
    }

    static void source(pa_context*, const pa_source_info* info, int eol, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        // The source comes, then the end of the list; a default source gone meanwhile is only an end.
        if (eol == 0) {
            if (info->monitor_of_sink == PA_INVALID_INDEX) self->microphone = {info->name, info->index};
            return;
        }
        self->microphoneListed();
    }

    void microphoneListed()
    {
        listing = false;
        if (std::exchange(again, false)) return list();
        const auto found = std::exchange(microphone, std::nullopt);
        if (found && found->second == recorded) return;
        if (recorded != PA_INVALID_INDEX) {
            closeStream();
            silent();
        }
        if (!found) {
            if (!begun) fail(Failure::Step::microphone, 0);
            return;
        }
        pa_sample_spec sample{};
        sample.format = PA_SAMPLE_FLOAT32LE;
        sample.rate = std::uint32_t(*microphoneRate);
        sample.channels = 1;
        record(sample, found->first.c_str(), PA_INVALID_INDEX, found->second);
    }

    static void input(pa_context*, const pa_sink_input_info* info, int eol, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        if (eol < 0) {
            self->listing = false;
            if (!self->begun) self->fail(Failure::Step::process, 0);
            return;
        }
        if (eol > 0) return self->listed();
        const char* id = info->proplist ? pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
        if (!id) return;
        char* end = nullptr;
        const long long owner = std::strtoll(id, &end, 10);
        if (end == id || *end != '\0' || owner <= 0 || !isWithin(owner, self->pid)) return;
        self->inputs.push_back({info->index, info->sample_spec, info->corked != 0});
    }

    void listed()
    {
        listing = false;
        if (std::exchange(again, false)) return list();
        const auto current = std::find_if(inputs.begin(), inputs.end(),
                                          [this](const Input& input) { return input.index == recorded; });
        if (current != inputs.end()) {
            // A paused stream delivers nothing, so what was heard last would stay up.
            if (current->corked) silent();
            return;
        }
        if (recorded != PA_INVALID_INDEX) {
            closeStream();
            silent();
        }
        if (inputs.empty()) {
            if (!begun) fail(Failure::Step::process, 0);
            return;
        }
        // A playing stream before a paused one.
        std::stable_partition(inputs.begin(), inputs.end(), [](const Input& input) { return !input.corked; });
        const Input& input = inputs.front();
        pa_sample_spec sample{};
        sample.format = PA_SAMPLE_FLOAT32LE;
        sample.rate = input.sample.rate;
        // A stereo mixdown at most: the reader takes the first channel.
        sample.channels = std::uint8_t(std::clamp<int>(input.sample.channels, 1, 2));
        if (!pa_sample_spec_valid(&sample)) {
            sample.rate = 48000;
            sample.channels = 2;
        }
        record(sample, nullptr, input.index, input.index);
    }

    /// Records a source by its name, or, with none, the monitor of one sink input.
    void record(const pa_sample_spec& sample, const char* source, std::uint32_t sinkInput, std::uint32_t what)
    {
        stream = pa_stream_new(pulse.context(), source ? "Brimlet ditado" : "Brimlet visualizador", &sample, nullptr);
        if (!stream) return begun ? void() : fail(Failure::Step::tap, pa_context_errno(pulse.context()));
        if (sinkInput != PA_INVALID_INDEX && pa_stream_set_monitor_stream(stream, sinkInput) < 0) {
            const int code = pa_context_errno(pulse.context());
            closeStream();
            return begun ? void() : fail(Failure::Step::tap, code);
        }
        recorded = what;
        channels = sample.channels;
        rate = float(sample.rate);
        pa_stream_set_state_callback(stream, &Connection::streamState, this);
        pa_stream_set_read_callback(stream, &Connection::read, this);
        // The server delivers in about half the latency asked for: 64 ms asked gives a frame and a half per
        // wake-up, some 30 a second, where one frame asked woke the thread a hundred times a second.
        pa_buffer_attr attributes{};
        attributes.maxlength = std::uint32_t(-1);
        attributes.fragsize = std::uint32_t(3 * 1024 * sample.channels * sizeof(float));
        // Without a source the server records from the monitor of the sink the stream plays on, which may sleep
        // when nothing plays; a microphone is kept awake while it records.
        const auto flags = source ? PA_STREAM_ADJUST_LATENCY
                                  : pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND);
        if (pa_stream_connect_record(stream, source, &attributes, flags) < 0) {
            const int code = pa_context_errno(pulse.context());
            closeStream();
            if (!begun) fail(Failure::Step::start, code);
        }
    }

    static void streamState(pa_stream* stream, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: self->begun = true; break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED: {
            const int code = pa_context_errno(pa_stream_get_context(stream));
            if (!self->begun) return self->fail(Failure::Step::start, code);
            // Its sink input went: another of the process's streams may follow.
            self->closeStream();
            self->silent();
            self->list();
            break;
        }
        default: break;
        }
    }

    static void read(pa_stream* stream, std::size_t, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        const void* bytes = nullptr;
        std::size_t size = 0;
        while (pa_stream_readable_size(stream) > 0) {
            if (pa_stream_peek(stream, &bytes, &size) < 0) return;
            if (size == 0) return;
            // A hole in the recording carries no samples.
            if (bytes && self->handlers.samples)
                self->handlers.samples(static_cast<const float*>(bytes), size / sizeof(float), self->channels,
                                       self->rate);
            pa_stream_drop(stream);
        }
    }
};

PulseTap::PulseTap(std::int64_t pid, Handlers handlers)
    : m_connection(std::make_unique<Connection>(pid, std::nullopt, std::move(handlers)))
{
    start();
}

PulseTap::PulseTap(Microphone microphone, Handlers handlers)
    : m_connection(std::make_unique<Connection>(0, microphone.rate, std::move(handlers)))
{
    start();
}

void PulseTap::start()
{
    Connection& connection = *m_connection;
    if (connection.pulse.start()) return;
    connection.ended = true;
    connection.pulse.post(
        [failed = connection.handlers.failed] {
            if (failed) failed({Failure::Step::process, 0});
        },
        Qt::QueuedConnection);
}

PulseTap::~PulseTap()
{
    Connection& connection = *m_connection;
    const PulseConnection::Lock lock(connection.pulse);
    connection.ended = true;
    connection.closeStream();
    connection.pulse.drop();
}

}  // namespace skerrow
