/*
 * Keeps a snapshot of the server's sinks and passes a copy to the owner's callback after each
 * completed reading. A reading is a chain of asynchronous answers: query() asks about the server,
 * server() notes the default's name and asks for the list, sink() adds one entry per call, and the
 * end of the list leads to finish(). `querying` spans the chain so that two readings never fill
 * `reading` at once. A lost connection ends the chain and reports an empty snapshot.
 */
#include "Skerrow/Platform/PulseSinks.h"

#include "Skerrow/Platform/PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace skerrow {

// Null when no listed sink bears the default's name, as when it went between the two answers. The
// pointer leads into `sinks` and is good only while that vector is unchanged.
const SoundSink* SoundSinks::defaultOne() const
{
    for (const SoundSink& sink : sinks) {
        if (sink.name == defaultSink) return &sink;
    }
    return nullptr;
}

/// Everything here is touched on the server's thread, or under its lock.
struct PulseSinks::Connection {
    Changed changed;
    bool querying = false;
    /// Asked for while one runs: one more follows it.
    bool again = false;
    SoundSinks reading;
    /// Goes first: no handler runs once it is gone.
    PulseConnection pulse{{.events = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER)},
                          {.ready = [this](pa_context*) { query(); },
                           .changed = [this] { query(); },
                           .lost = [this](int) { return lost(); }}};

    void report(SoundSinks sinks)
    {
        pulse.post([changed = changed, sinks = std::move(sinks)] { changed(sinks); });
    }

    bool lost()
    {
        // A reading cut off here may get no more answers; with the flag left set, every later
        // query() would only mark `again`.
        querying = false;
        again = false;
        report({});
        return true;
    }

    void query()
    {
        if (querying) {
            again = true;
            return;
        }
        querying = true;
        reading = {.connected = true};
        // Dropping the reference doesn't cancel the request; its answer still arrives in server().
        if (pa_operation* op = pa_context_get_server_info(pulse.context(), &Connection::server, this))
            pa_operation_unref(op);
        else querying = false;
    }

    static void server(pa_context* context, const pa_server_info* info, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        if (info && info->default_sink_name) self->reading.defaultSink = info->default_sink_name;
        if (pa_operation* op = pa_context_get_sink_info_list(context, &Connection::sink, self)) pa_operation_unref(op);
        else self->querying = false;
    }

    static void sink(pa_context*, const pa_sink_info* info, int eol, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        // On an error the half-filled reading is not reported, so the last reported one stands.
        if (eol < 0) {
            self->querying = false;
            return;
        }
        if (eol > 0) return self->finish();
        SoundSink sink;
        sink.index = info->index;
        sink.name = info->name ? info->name : "";
        sink.description = info->description ? info->description : "";
        sink.traits.driver = info->driver ? info->driver : "";
        sink.traits.activePort = info->active_port && info->active_port->name ? info->active_port->name : "";
        for (const char* key :
             {"device.bus", "device.api", "device.form_factor", "device.class", "factory.name", "device.string"}) {
            // A property the sink lacks gets no entry, rather than an empty one.
            if (const char* value = info->proplist ? pa_proplist_gets(info->proplist, key) : nullptr)
                sink.traits.properties[key] = value;
        }
        sink.channels = info->channel_map.channels;
        // PA_VOLUME_NORM is 65536, so an average of 32768 gives 0.5.
        sink.volume = double(pa_cvolume_avg(&info->volume)) / PA_VOLUME_NORM;
        sink.muted = info->mute != 0;
        self->reading.sinks.push_back(std::move(sink));
    }

    void finish()
    {
        querying = false;
        report(reading);
        // Cleared before the new round, so that a change during it can ask for another; three
        // changes in one round still cost a single extra one.
        if (std::exchange(again, false)) query();
    }

    struct DefaultSet {
        Connection* connection;
        std::function<void(bool)> done;
    };

    static void defaultSet(pa_context*, int success, void* data)
    {
        // Takes back the ownership setDefault() gave up, so the request is freed on return.
        std::unique_ptr<DefaultSet> set(static_cast<DefaultSet*>(data));
        set->connection->pulse.post([done = std::move(set->done), success] { done(success != 0); });
    }
};

PulseSinks::PulseSinks() = default;

PulseSinks::~PulseSinks() { stop(); }

void PulseSinks::start(Changed changed)
{
    if (m_connection) return;
    auto connection = std::make_unique<Connection>();
    // Set before the connection starts, since its handlers may report from then on. A failed start
    // leaves `m_connection` null, so start() can be called again.
    connection->changed = std::move(changed);
    if (connection->pulse.start()) m_connection = std::move(connection);
}

void PulseSinks::stop() { m_connection.reset(); }

void PulseSinks::setDefault(const std::string& name, std::function<void(bool)> done)
{
    if (!m_connection) return;
    const PulseConnection::Lock lock(m_connection->pulse);
    bool sent = false;
    if (m_connection->pulse.isReady()) {
        // `done` is copied, not moved: if the request can't be sent, the fallback below still
        // needs it.
        auto* set = new Connection::DefaultSet{m_connection.get(), done};
        if (pa_operation* op = pa_context_set_default_sink(m_connection->pulse.context(), name.c_str(),
                                                           &Connection::defaultSet, set)) {
            pa_operation_unref(op);
            sent = true;
        } else {
            delete set;
        }
    }
    if (!sent) m_connection->pulse.post([done = std::move(done)] { done(false); });
}

}  // namespace skerrow
