#pragma once

#include "SkerrowKit/Paired/PairedAdvertiser.h"
#include "SkerrowKit/Paired/PairedBrowser.h"

#include <memory>
#include <string>

namespace skerrow {

/// Hosts of paired sharing on the local network through the Avahi daemon (over the system bus): advertises
/// this host and browses and resolves the others. Without a daemon it advertises nothing and finds nothing,
/// and picks up a daemon that starts later. Callable from any thread; results come from Avahi's own thread.
class AvahiDiscovery : public PairedAdvertiser, public PairedBrowser {
public:
    AvahiDiscovery();
    ~AvahiDiscovery() override;
    AvahiDiscovery(const AvahiDiscovery&) = delete;
    AvahiDiscovery& operator=(const AvahiDiscovery&) = delete;

    void publish(const DeviceIdentity& identity, std::uint16_t port) override;
    void withdraw() override;
    void start(std::function<void(std::vector<PairedServiceRecord>)> onChange) override;
    void stop() override;

    /// Whether a daemon answers now.
    bool available() const;

    /// The TXT "n" value: the name cut to 80 characters and, at a character boundary, to what one TXT string
    /// holds with its key.
    static std::string advertisedName(const std::string& name);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace skerrow
