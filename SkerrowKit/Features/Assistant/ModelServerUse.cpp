/*
 * Recognises a speech model by "whisper" or "transcri" anywhere in its name, in upper or lower
 * case: "Whisper-1" matches.
 */
#include "SkerrowKit/Features/Assistant/ModelServerUse.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace skerrow {

bool transcribes(std::string_view model)
{
    std::string lower(model);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("whisper") != std::string::npos || lower.find("transcri") != std::string::npos;
}

}  // namespace skerrow
