#pragma once

#include "SkerrowKit/Paired/PairedEndpoint.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One resolved advertisement of `PairedWire::serviceType`: its TXT record (none when it carried none) and
/// where it listens.
struct PairedServiceRecord {
    std::optional<std::map<std::string, std::string>> txt;
    PairedEndpoint endpoint;
};

/// Finds hosts on the local network. `start` hands over the whole current set at every change, from any
/// thread; a browser that cannot browse simply finds nothing.
class PairedBrowser {
public:
    virtual ~PairedBrowser() = default;
    virtual void start(std::function<void(std::vector<PairedServiceRecord>)> onChange) = 0;
    virtual void stop() = 0;
};

}  // namespace skerrow
