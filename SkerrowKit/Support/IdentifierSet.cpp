/*
 * Writes a set of identifiers as one comma-joined line and reads it back; nothing is escaped, so
 * an identifier must not itself hold a comma.
 */
#include "SkerrowKit/Support/IdentifierSet.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::IdentifierSet {

std::string encode(const std::set<std::string>& identifiers)
{
    std::string out;
    for (const auto& identifier : identifiers) {
        if (!out.empty()) out += ',';
        out += identifier;
    }
    return out;
}

std::set<std::string> decode(std::optional<std::string_view> stored)
{
    std::set<std::string> out;
    if (!stored) return out;
    std::string_view rest = *stored;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string piece = TextUnits::trimmedSpaces(rest.substr(0, comma));
        if (!piece.empty()) out.insert(piece);
        // Without this stop, npos + 1 would wrap to 0, remove nothing and loop forever on the last
        // piece.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace skerrow::IdentifierSet
