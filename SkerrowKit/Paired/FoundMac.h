#pragma once

#include "SkerrowKit/Paired/PairedBrowser.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// A machine with sharing on, seen on the network, neither this one nor paired.
struct FoundMac {
    std::string id;
    /// TXT "n", else the id; at most 80 characters.
    std::string name;
    bool operator==(const FoundMac&) const = default;

    struct Seen {
        std::string name;
        PairedEndpoint endpoint;
        bool operator==(const Seen&) const = default;
    };
    /// The advertisements by TXT "id": records without TXT or id, and this machine's own, are left out; a later
    /// record of the same id replaces an earlier one.
    static std::map<std::string, Seen> collect(const std::vector<PairedServiceRecord>& records, std::string_view ownID);
    /// The seen machines that are not paired, by name in plain text order.
    static std::vector<FoundMac> unpaired(const std::map<std::string, Seen>& seen,
                                          const std::vector<std::string>& pairedIDs);
};

}  // namespace skerrow
