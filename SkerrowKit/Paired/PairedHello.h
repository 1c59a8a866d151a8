#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// The first message in each direction on every connection.
struct PairedHello {
    enum class Mode { session, pair };

    std::int64_t v = 2;
    Mode mode = Mode::session;
    std::string id;
    /// At most `PairedWire::maxText` characters, both as made and as decoded.
    std::string name;
    Bytes nonce;
    std::optional<Bytes> commit;
    std::optional<Bytes> pub;

    PairedHello() = default;
    PairedHello(Mode mode, std::string id, std::string name, Bytes nonce, std::optional<Bytes> commit = std::nullopt,
                std::optional<Bytes> pub = std::nullopt);

    Bytes encoded() const;
    /// Nothing for a payload that is no hello (a mode other than "session" or "pair" included).
    static std::optional<PairedHello> decode(const Bytes& payload);

    bool operator==(const PairedHello&) const = default;
};

}  // namespace skerrow
