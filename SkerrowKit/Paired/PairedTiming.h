#pragma once

namespace skerrow {

/// The durations of the host and the viewer, in seconds; tests shorten them.
struct PairedTiming {
    double heartbeat = 10;
    /// A connection that has not finished its handshake by then is closed.
    double handshake = 10;
    /// A connection that has sent no hello by then is closed: a viewer sends it as soon as it is connected.
    double hello = 2;
    /// A pairing run on the viewer's side ends by then.
    double pairingDeadline = 120;
    /// An outgoing connection that is not up by then is closed.
    double connectTimeout = 10;
};

}  // namespace skerrow
