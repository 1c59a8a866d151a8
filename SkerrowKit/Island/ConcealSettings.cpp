#include "SkerrowKit/Island/ConcealSettings.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

ConcealSettings ConcealSettings::fromStored(std::optional<bool> capture, std::optional<bool> fullscreen,
                                            std::optional<std::string_view> storedAllowed)
{
    return {capture.value_or(false), fullscreen.value_or(false), decode(storedAllowed)};
}

std::string ConcealSettings::encode(const std::set<std::string>& identifiers)
{
    std::string out;
    for (const auto& identifier : identifiers) {
        if (!out.empty()) out += ',';
        out += identifier;
    }
    return out;
}

std::set<std::string> ConcealSettings::decode(std::optional<std::string_view> stored)
{
    std::set<std::string> out;
    if (!stored) return out;
    std::string_view rest = *stored;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string piece = TextUnits::trimmedSpaces(rest.substr(0, comma));
        if (!piece.empty()) out.insert(piece);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace skerrow
