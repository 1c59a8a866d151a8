#pragma once

#include "SkerrowKit/Support/Date.h"

#include <string>

namespace skerrow {

/// One clipboard entry. For now only its age text, which the session cards and rows share.
struct ClipItem {
    /// "agora" under a minute (or for a moment ahead), then whole minutes "%ld min" up to 59, hours "%ld h" up to
    /// 23, else days "%ld d"; each cut down.
    static std::string ageLabel(Date since, Date now);
};

}  // namespace skerrow
