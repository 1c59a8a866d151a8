#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <cstdint>

namespace skerrow {

/// Sealing and opening the frames of one session connection: ChaCha20-Poly1305 under a key per direction,
/// a counter that must rise, and the direction and counter bound into every frame.
class SecureChannel {
public:
    enum class Direction : std::uint8_t { ownerToViewer = 1, viewerToOwner = 2 };

    SecureChannel(const Bytes& key, Direction sending);

    /// The envelope's JSON bytes; throws `WireError::oversized` past the frame cap. The counter is used up even
    /// then.
    Bytes seal(const Bytes& plaintext);
    /// The plaintext; throws a `WireError` (oversized, malformed, unsupportedVersion, badMAC, replay, in that
    /// priority) and leaves the channel as it was.
    Bytes open(const Bytes& envelope);

    Direction sending() const { return m_sending; }
    std::uint64_t sendCounter() const { return m_sendCounter; }
    std::uint64_t lastReceived() const { return m_lastReceived; }

    static Bytes directionKey(const Bytes& key, Direction direction);

private:
    Bytes m_sendKey;
    Bytes m_receiveKey;
    Direction m_sending;
    std::uint64_t m_sendCounter = 0;
    std::uint64_t m_lastReceived = 0;
};

}  // namespace skerrow
