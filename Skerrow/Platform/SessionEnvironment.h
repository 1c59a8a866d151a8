#pragma once

#include "SkerrowKit/Island/DesktopSession.h"

namespace skerrow {

/// The desktop session this program runs in, from the variables its launcher set.
DesktopSession currentDesktopSession();

}  // namespace skerrow
