#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <string>

namespace skerrow {

/// One notification another application posted, as the mirror decoded it.
struct MirroredNotification {
    /// Grows with every delivered notification.
    std::int64_t recID = 0;
    /// The application that posted it.
    std::string bundleID{};
    std::string title{};
    std::string subtitle{};
    std::string body{};
    Date date{};

    /// The non-empty ones of title, subtitle and body, joined by " · ".
    std::string fullText() const;

    bool operator==(const MirroredNotification&) const = default;
};

}  // namespace skerrow
