#pragma once

namespace skerrow {

/// What the wire and channel code throw; carries no message text.
enum class WireError {
    /// A frame or envelope longer than `PairedWire::maxFrame`.
    oversized,
    /// JSON that does not decode into the expected message.
    malformed,
    unsupportedVersion,
    /// Authentication, commitment, nonce-size or key-unwrapping failure.
    badMAC,
    /// A sealed frame whose counter is not above the last one accepted.
    replay,
    tooManySessions,
};

}  // namespace skerrow
