/*
 * Answers from the environment; any value but exactly "1" means false.
 */
#include "Skerrow/Platform/Accessibility.h"

#include <QString>

namespace skerrow {

bool Accessibility::reduceMotion() { return qEnvironmentVariable("BRIMLET_REDUCE_MOTION") == QLatin1String("1"); }

}  // namespace skerrow
