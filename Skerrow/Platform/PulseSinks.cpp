#include "Skerrow/Platform/PulseSinks.h"

#include "Skerrow/Platform/PulseRetry.h"

#include <QMetaObject>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <sys/time.h>

namespace skerrow {

const SoundSink* SoundSinks::defaultOne() const
{
    for (const SoundSink& sink : sinks) {
        if (sink.name == defaultSink) return &sink;
    }
    return nullptr;
}

/// Everything here but `home` is touched on the server's thread, or under its lock.
struct PulseSinks::Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    PulseRetry retry{[this] {
        if (!context) connect();
    }};
    QPointer<QObject> home;
    Changed changed;
    /// Cleared on the starting thread when stopped: reports still on their way are dropped there.
    std::shared_ptr<bool> current = std::make_shared<bool>(true);
    bool querying = false;
    /// Asked for while one runs: one more follows it.
    bool again = false;
    SoundSinks reading;

    template <typename Work>
    void post(Work work)
    {
        QMetaObject::invokeMethod(home.data(), [current = current, work = std::move(work)]() mutable {
            if (*current) work();
        });
    }

    void report(SoundSinks sinks)
    {
        post([changed = changed, sinks = std::move(sinks)] { changed(sinks); });
    }

    void connect()
    {
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Brimlet");
        if (!context) return retryLater();
        pa_context_set_state_callback(context, &Connection::state, this);
        // Never starts a server.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) disconnected();
    }

    void disconnect()
    {
        if (!context) return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    void disconnected()
    {
        disconnect();
        querying = false;
        again = false;
        report({});
        retryLater();
    }

    void retryLater() { retry.schedule(loop); }

    void query()
    {
        if (querying) {
            again = true;
            return;
        }
        querying = true;
        reading = {.connected = true};
        if (pa_operation* op = pa_context_get_server_info(context, &Connection::server, this)) pa_operation_unref(op);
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
            if (const char* value = info->proplist ? pa_proplist_gets(info->proplist, key) : nullptr)
                sink.traits.properties[key] = value;
        }
        sink.channels = info->channel_map.channels;
        sink.volume = double(pa_cvolume_avg(&info->volume)) / PA_VOLUME_NORM;
        sink.muted = info->mute != 0;
        self->reading.sinks.push_back(std::move(sink));
    }

    void finish()
    {
        querying = false;
        report(reading);
        if (std::exchange(again, false)) query();
    }

    static void event(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* data)
    {
        static_cast<Connection*>(data)->query();
    }

    static void state(pa_context* context, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            self->retry.connected();
            pa_context_set_subscribe_callback(context, &Connection::event, self);
            const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
            if (pa_operation* op = pa_context_subscribe(context, mask, nullptr, nullptr)) pa_operation_unref(op);
            self->query();
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: self->disconnected(); break;
        default: break;
        }
    }

    struct DefaultSet {
        Connection* connection;
        std::function<void(bool)> done;
    };

    static void defaultSet(pa_context*, int success, void* data)
    {
        std::unique_ptr<DefaultSet> set(static_cast<DefaultSet*>(data));
        set->connection->post([done = std::move(set->done), success] { done(success != 0); });
    }
};

PulseSinks::PulseSinks() = default;

PulseSinks::~PulseSinks() { stop(); }

void PulseSinks::start(Changed changed)
{
    if (m_connection) return;
    auto connection = std::make_unique<Connection>();
    connection->home = &m_home;
    connection->changed = std::move(changed);
    connection->loop = pa_threaded_mainloop_new();
    if (!connection->loop) return;
    pa_threaded_mainloop_lock(connection->loop);
    connection->connect();
    pa_threaded_mainloop_unlock(connection->loop);
    if (pa_threaded_mainloop_start(connection->loop) < 0) {
        connection->disconnect();
        pa_threaded_mainloop_free(connection->loop);
        return;
    }
    m_connection = std::move(connection);
}

void PulseSinks::stop()
{
    if (!m_connection) return;
    const std::unique_ptr<Connection> connection = std::move(m_connection);
    *connection->current = false;
    pa_threaded_mainloop_lock(connection->loop);
    connection->disconnect();
    connection->retry.cancel(connection->loop);
    pa_threaded_mainloop_unlock(connection->loop);
    pa_threaded_mainloop_stop(connection->loop);
    pa_threaded_mainloop_free(connection->loop);
}

void PulseSinks::setDefault(const std::string& name, std::function<void(bool)> done)
{
    if (!m_connection) return;
    pa_threaded_mainloop_lock(m_connection->loop);
    pa_context* context = m_connection->context;
    bool sent = false;
    if (context && pa_context_get_state(context) == PA_CONTEXT_READY) {
        auto* set = new Connection::DefaultSet{m_connection.get(), done};
        if (pa_operation* op = pa_context_set_default_sink(context, name.c_str(), &Connection::defaultSet, set)) {
            pa_operation_unref(op);
            sent = true;
        } else {
            delete set;
        }
    }
    if (!sent) m_connection->post([done = std::move(done)] { done(false); });
    pa_threaded_mainloop_unlock(m_connection->loop);
}

}  // namespace skerrow
