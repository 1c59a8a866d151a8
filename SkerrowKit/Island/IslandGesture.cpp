/*
 * Checks the stored type first, since `get<bool>` throws on any other JSON type.
 */
#include "SkerrowKit/Island/IslandGesture.h"

#include <nlohmann/json.hpp>

namespace skerrow::ScrollGestures {

bool isEnabled(const std::optional<nlohmann::json>& stored)
{
    return stored && stored->is_boolean() ? stored->get<bool>() : true;
}

}  // namespace skerrow::ScrollGestures
