#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// A paired machine and the long-term key shared with it. The key is stored and used, never shown.
struct PairedPeer {
    static constexpr std::size_t keyLength = 32;

    std::string id;
    std::string name;
    Bytes key;

    bool operator==(const PairedPeer&) const = default;

    /// The stored list: a JSON array of {"id", "name", "key" (base64)}.
    static std::string encodeList(const std::vector<PairedPeer>& peers);
    /// Nothing for a list that is not such an array, or holds an entry without an id or with a key that is not
    /// 32 bytes: a damaged list is never read as a shorter one.
    static std::optional<std::vector<PairedPeer>> decodeList(std::string_view text);
};

}  // namespace skerrow
