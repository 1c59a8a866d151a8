/*
 * Turns raw advertisements into the list of machines offered for pairing. `collect` keys them by
 * id and keeps each endpoint; `unpaired` takes that map and drops the ids already paired.
 */
#include "SkerrowKit/Paired/FoundMac.h"

#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {

std::map<std::string, FoundMac::Seen> FoundMac::collect(const std::vector<PairedServiceRecord>& records,
                                                        std::string_view ownID)
{
    std::map<std::string, Seen> out;
    for (const auto& record : records) {
        if (!record.txt) continue;
        const auto id = record.txt->find("id");
        if (id == record.txt->end() || id->second.empty() || id->second == ownID) continue;
        const auto name = record.txt->find("n");
        // Assigning through the key keeps one entry per id. A record without "n" shows its id, cut
        // to the same limit as a name.
        out[id->second] = Seen{
            TextUnits::prefixCharacters(name != record.txt->end() ? name->second : id->second, PairedWire::maxText),
            record.endpoint};
    }
    return out;
}

std::vector<FoundMac> FoundMac::unpaired(const std::map<std::string, Seen>& seen,
                                         const std::vector<std::string>& pairedIDs)
{
    std::vector<FoundMac> out;
    for (const auto& [id, entry] : seen)
        if (std::find(pairedIDs.begin(), pairedIDs.end(), id) == pairedIDs.end()) out.push_back({id, entry.name});
    // The map hands over entries in id order and the sort is stable, so machines with equal names
    // stay in id order and the list does not jump between updates.
    std::stable_sort(out.begin(), out.end(), [](const FoundMac& a, const FoundMac& b) { return a.name < b.name; });
    return out;
}

}  // namespace skerrow
