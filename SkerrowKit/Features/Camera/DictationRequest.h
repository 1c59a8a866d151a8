#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// A request to start dictating in the Sessions tab's message field, taken by the field if it comes soon enough.
struct DictationRequest {
    /// How long a request may wait for the field.
    static constexpr TimeInterval lifetime = 2;

    std::optional<Date> requestedAt;

    void request(Date at) { requestedAt = at; }
    /// Whether a request waits and is young enough at `now`; the request goes either way.
    bool consume(Date now)
    {
        const bool pending = isPending(now);
        requestedAt.reset();
        return pending;
    }
    bool isPending(Date now) const { return requestedAt && now - *requestedAt <= lifetime; }
};

}  // namespace skerrow
