/*
 * Lets paired devices find each other in tests without a real network. A Side plays both
 * advertiser and browser for one device and passes its calls to the shared network, which keeps
 * the records and callbacks. Any change calls every browser with the complete list before the
 * changing call returns, so a test has nothing to wait for.
 */
#pragma once

#include "SkerrowKit/Paired/PairedAdvertiser.h"
#include "SkerrowKit/Paired/PairedBrowser.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace skerrow::test {

/// The local network's discovery in memory: every advertiser's record reaches every browser.
class FakePairedNetwork : public std::enable_shared_from_this<FakePairedNetwork> {
public:
    class Side : public PairedAdvertiser, public PairedBrowser {
    public:
        explicit Side(std::shared_ptr<FakePairedNetwork> network) : m_network(std::move(network)) {}
        void publish(const DeviceIdentity& identity, std::uint16_t port) override
        {
            m_network->set(
                this, PairedServiceRecord{std::map<std::string, std::string>{{"id", identity.id}, {"n", identity.name}},
                                          {"127.0.0.1", port, 0}});
        }
        void withdraw() override { m_network->set(this, std::nullopt); }
        void start(std::function<void(std::vector<PairedServiceRecord>)> onChange) override
        {
            m_network->browse(this, std::move(onChange));
        }
        // An empty callback is what browse takes as the request to remove this side.
        void stop() override { m_network->browse(this, nullptr); }

    private:
        std::shared_ptr<FakePairedNetwork> m_network;
    };

    void set(Side* side, std::optional<PairedServiceRecord> record)
    {
        // Publishing again replaces the side's record, so a side has one at most.
        if (record) m_records[side] = *record;
        else m_records.erase(side);
        tell();
    }
    void browse(Side* side, std::function<void(std::vector<PairedServiceRecord>)> onChange)
    {
        if (onChange) m_browsers[side] = std::move(onChange);
        else m_browsers.erase(side);
        // A new browser hears of the records already there at once, and the other browsers get the
        // same list again.
        tell();
    }
    /// An extra record, as another program might advertise.
    void add(void* key, PairedServiceRecord record)
    {
        m_extra[key] = std::move(record);
        tell();
    }
    void remove(void* key)
    {
        m_extra.erase(key);
        tell();
    }

private:
    void tell()
    {
        // The list is complete, not a difference, and includes the browser's own side if it has
        // published. Sides come in order of address, not of publishing, with the extra records
        // last.
        std::vector<PairedServiceRecord> all;
        for (const auto& [side, r] : m_records) all.push_back(r);
        for (const auto& [key, r] : m_extra) all.push_back(r);
        for (const auto& [side, browser] : m_browsers) browser(all);
    }
    std::map<Side*, PairedServiceRecord> m_records;
    std::map<void*, PairedServiceRecord> m_extra;
    std::map<Side*, std::function<void(std::vector<PairedServiceRecord>)>> m_browsers;
};

}  // namespace skerrow::test
