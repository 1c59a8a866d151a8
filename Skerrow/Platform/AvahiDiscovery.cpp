/*
 * Advertises this host over Avahi and keeps a table of the hosts it finds, handing the whole list
 * to one handler whenever the table changes. The first publish or start creates the client and its
 * poll thread; the wish is stored in State and carried out at once if the daemon runs, or else
 * when clientChanged hears that it does. A found service goes from browsed, which starts a
 * resolver, to resolved, which stores the record and reports. Avahi's callbacks run on the poll
 * thread with the poll lock held, and the public methods take the same lock to touch State.
 */
#include "Skerrow/Platform/AvahiDiscovery.h"

#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "Skerrow/Platform/AvahiLibrary.h"

#include <QLoggingCategory>

#include <map>
#include <optional>
#include <tuple>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(avahiLog, "com.vardel.brimlet.paired")

const AvahiLibrary& avahi() { return AvahiLibrary::get(); }

}  // namespace

using Key = std::tuple<AvahiIfIndex, AvahiProtocol, std::string, std::string>;

struct AvahiDiscovery::State {
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    bool running = false;
    AvahiEntryGroup* group = nullptr;
    AvahiServiceBrowser* browser = nullptr;
    // What to advertise, kept apart from the entry group so that it can be published again after
    // the daemon restarts.
    std::optional<std::pair<DeviceIdentity, std::uint16_t>> published;
    std::function<void(std::vector<PairedServiceRecord>)> onChange;
    // Resolutions still under way; an entry leaves once its resolver has answered.
    std::map<Key, AvahiServiceResolver*> resolvers;
    std::map<Key, PairedServiceRecord> records;

    // Does nothing before the poll exists, when there is no Avahi thread to exclude. The callbacks
    // below must not call it, as their thread holds the lock already.
    void lock()
    {
        if (poll) avahi().threaded_poll_lock(poll);
    }
    void unlock()
    {
        if (poll) avahi().threaded_poll_unlock(poll);
    }

    // Makes the poll and the client on first use. The thread starts last, so no callback comes
    // from it while the client is still being made.
    bool ensureClient()
    {
        if (client) return true;
        if (!avahi().error.empty()) {
            qCWarning(avahiLog, "%s", avahi().error.c_str());
            return false;
        }
        if (!poll) poll = avahi().threaded_poll_new();
        if (!poll) return false;
        int error = 0;
        // Without the daemon the client waits for it rather than failing.
        client = avahi().client_new(avahi().threaded_poll_get(poll), AVAHI_CLIENT_NO_FAIL, clientChanged, this, &error);
        if (!client) return false;
        avahi().threaded_poll_start(poll);
        return true;
    }

    // Sends the full list, not the difference. The handler runs under the poll lock on Avahi's
    // thread, so it must not call back into this object's locking methods.
    void report()
    {
        if (!onChange) return;
        std::vector<PairedServiceRecord> all;
        for (const auto& [key, record] : records) all.push_back(record);
        onChange(std::move(all));
    }

    // Called both when there is something new to publish and when the daemon comes up; whichever
    // comes second finds both conditions met and does the work.
    void publishNow()
    {
        if (!running || !published) return;
        if (!group)
            group = avahi().entry_group_new(
                client, [](AvahiEntryGroup*, AvahiEntryGroupState, void*) {}, this);
        if (!group) return;
        // Empties the group first, so that publishing again with another name or port replaces the
        // old service instead of adding to it.
        avahi().entry_group_reset(group);
        const auto& [identity, port] = *published;
        const std::string id = "id=" + identity.id;
        const std::string n = "n=" + advertisedName(identity.name);
        AvahiStringList* txt = avahi().string_list_new(id.c_str(), n.c_str(), nullptr);
        const int added = avahi().entry_group_add_service_strlst(
            group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), identity.id.c_str(),
            std::string(PairedWire::serviceType).c_str(), nullptr, nullptr, port, txt);
        avahi().string_list_free(txt);
        // The service goes out on the network at the commit; if it could not be added, the group
        // stays empty.
        if (added >= 0) avahi().entry_group_commit(group);
    }

    void browseNow()
    {
        if (!running || !onChange || browser) return;
        browser = avahi().service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                              std::string(PairedWire::serviceType).c_str(), nullptr,
                                              AvahiLookupFlags(0), browsed, this);
    }

    // Resolvers and records go with the browser, so that a later start begins from an empty table.
    // The advertised service is left alone.
    void dropBrowsing()
    {
        for (auto& [key, resolver] : resolvers) avahi().service_resolver_free(resolver);
        resolvers.clear();
        records.clear();
        if (browser) avahi().service_browser_free(browser);
        browser = nullptr;
    }

    static void clientChanged(AvahiClient* c, AvahiClientState state, void* data)
    {
        auto* self = static_cast<State*>(data);
        // Avahi can call this from inside client_new, before the caller has stored the result, and
        // publishNow and browseNow need the client.
        if (!self->client) self->client = c;
        if (state == AVAHI_CLIENT_S_RUNNING) {
            self->running = true;
            self->publishNow();
            self->browseNow();
        } else if (state == AVAHI_CLIENT_S_COLLISION || state == AVAHI_CLIENT_S_REGISTERING) {
            // The host name is being settled, so the entries are taken back; the next running
            // state publishes them again.
            if (self->group) avahi().entry_group_reset(self->group);
        } else if (state == AVAHI_CLIENT_FAILURE || state == AVAHI_CLIENT_CONNECTING) {
            // The daemon went away: what it told us no longer holds. The client object lives on and reconnects
            // when it was made with NO_FAIL; a lost connection also ends in failure, and then it is made again.
            self->running = false;
            // These pointers are forgotten, not freed one by one: client_free below releases the
            // objects that belong to the client.
            self->group = nullptr;
            self->browser = nullptr;
            self->resolvers.clear();
            const bool had = !self->records.empty();
            self->records.clear();
            if (had) self->report();
            if (state == AVAHI_CLIENT_FAILURE && avahi().client_errno(c) == AVAHI_ERR_DISCONNECTED) {
                avahi().client_free(c);
                self->client = nullptr;
                int error = 0;
                self->client = avahi().client_new(avahi().threaded_poll_get(self->poll), AVAHI_CLIENT_NO_FAIL,
                                                  clientChanged, self, &error);
            }
        }
    }

    static void browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                        const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* data)
    {
        auto* self = static_cast<State*>(data);
        // Events that are not about one service, such as the end of the first listing, carry no
        // name.
        if (!name || !type || !domain) return;
        // One host seen on two interfaces, or over both IPv4 and IPv6, has a key and a record for
        // each.
        const Key key{interface, protocol, name, domain};
        if (event == AVAHI_BROWSER_NEW) {
            if (self->resolvers.contains(key)) return;
            auto* resolver = avahi().service_resolver_new(self->client, interface, protocol, name, type, domain,
                                                          AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), resolved, self);
            if (resolver) self->resolvers[key] = resolver;
        } else if (event == AVAHI_BROWSER_REMOVE) {
            if (const auto it = self->resolvers.find(key); it != self->resolvers.end()) {
                avahi().service_resolver_free(it->second);
                self->resolvers.erase(it);
            }
            // A service that went away before it was resolved was never reported, so its loss
            // isn't either.
            if (self->records.erase(key)) self->report();
        }
    }

    static void resolved(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiResolverEvent event, const char* name, const char*, const char* domain, const char*,
                         const AvahiAddress* address, std::uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                         void* data)
    {
        auto* self = static_cast<State*>(data);
        if (!name || !domain) return;
        const Key key{interface, protocol, name, domain};
        // One resolution is enough; a changed record comes again through the browser.
        if (const auto it = self->resolvers.find(key); it != self->resolvers.end() && it->second == resolver) {
            self->resolvers.erase(it);
            avahi().service_resolver_free(resolver);
        }
        if (event != AVAHI_RESOLVER_FOUND || !address) return;
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi().address_snprint(text, sizeof text, address);
        PairedServiceRecord record;
        // An unspecified interface is negative in Avahi and becomes 0 here.
        record.endpoint = {text, port, interface > 0 ? static_cast<std::uint32_t>(interface) : 0u};
        if (txt) {
            std::map<std::string, std::string> values;
            for (AvahiStringList* item = txt; item; item = avahi().string_list_get_next(item)) {
                char* k = nullptr;
                char* v = nullptr;
                size_t size = 0;
                if (avahi().string_list_get_pair(item, &k, &v, &size) == 0) {
                    // The first of two equal keys wins, and a key without a value gets an empty
                    // string. Both strings are copies that Avahi allocated, hence the two frees.
                    if (k) values.emplace(k, v ? std::string(v, size) : std::string());
                    avahi().free(k);
                    avahi().free(v);
                }
            }
            record.txt = std::move(values);
        }
        self->records[key] = std::move(record);
        self->report();
    }
};

AvahiDiscovery::AvahiDiscovery() : m_state(std::make_unique<State>()) {}

AvahiDiscovery::~AvahiDiscovery()
{
    // The thread is stopped first so that no callback runs during the teardown. The client, which
    // takes its group, browser and resolvers with it, goes before the poll it was made on.
    if (m_state->poll) avahi().threaded_poll_stop(m_state->poll);
    if (m_state->client) avahi().client_free(m_state->client);
    if (m_state->poll) avahi().threaded_poll_free(m_state->poll);
}

bool AvahiDiscovery::available() const
{
    auto& s = *m_state;
    s.lock();
    const bool running = s.running;
    s.unlock();
    return running;
}

std::string AvahiDiscovery::advertisedName(const std::string& name)
{
    std::string out;
    for (const auto& character : TextUnits::characters(TextUnits::prefixCharacters(name, PairedWire::maxText))) {
        // The 2 bytes are the "n=" in front, which leaves 253 for the name. Of 80 characters of 4
        // bytes each, 63 fit (252 bytes), as the next would make 256.
        if (out.size() + character.size() > 255 - 2) break;
        out += character;
    }
    return out;
}

void AvahiDiscovery::publish(const DeviceIdentity& identity, std::uint16_t port)
{
    auto& s = *m_state;
    if (!s.poll && !s.ensureClient()) return;
    s.lock();
    s.published = {identity, port};
    s.publishNow();
    s.unlock();
}

void AvahiDiscovery::withdraw()
{
    auto& s = *m_state;
    if (!s.poll) return;
    s.lock();
    // Cleared along with the group, or the next running state would advertise the host again.
    s.published.reset();
    if (s.group) avahi().entry_group_free(s.group);
    s.group = nullptr;
    s.unlock();
}

void AvahiDiscovery::start(std::function<void(std::vector<PairedServiceRecord>)> onChange)
{
    auto& s = *m_state;
    if (!s.poll && !s.ensureClient()) return;
    s.lock();
    // Set before browseNow, which does nothing without a handler. If a browser exists already, the
    // handler is swapped and the browser stays.
    s.onChange = std::move(onChange);
    s.browseNow();
    s.unlock();
}

void AvahiDiscovery::stop()
{
    auto& s = *m_state;
    if (!s.poll) return;
    // No callback can run while the lock is held, so once stop returns the old handler is not
    // called again.
    s.lock();
    s.dropBrowsing();
    s.onChange = nullptr;
    s.unlock();
}

}  // namespace skerrow
