/*
 * Prints a JSON value as the compact text `dump` gives.
 */
#include "tests/support/JsonPrinting.h"

#include <nlohmann/json.hpp>

#include <ostream>

NLOHMANN_JSON_NAMESPACE_BEGIN

void PrintTo(const json& value, std::ostream* out) { *out << value.dump(); }

NLOHMANN_JSON_NAMESPACE_END
