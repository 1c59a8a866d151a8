#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How much harm a class of commands can do.
enum class CommandRiskLevel : std::int64_t { low = 0, medium = 1, high = 2 };

/// What a permission request would do, as the seal beside it says.
enum class CommandRisk : std::int64_t {
    readOnly = 0,
    changesFiles = 1,
    network = 2,
    permissions = 3,
    deletes = 4,
    rewritesHistory = 5,
    runsDownloaded = 6,
    admin = 7,
};

namespace CommandRiskLevels {

constexpr std::int64_t rawValue(CommandRiskLevel level) { return static_cast<std::int64_t>(level); }

constexpr std::optional<CommandRiskLevel> fromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<CommandRiskLevel>(raw);
}

}  // namespace CommandRiskLevels

namespace CommandRisks {

inline constexpr std::array<CommandRisk, 8> allCases = {
    CommandRisk::readOnly, CommandRisk::changesFiles,    CommandRisk::network,        CommandRisk::permissions,
    CommandRisk::deletes,  CommandRisk::rewritesHistory, CommandRisk::runsDownloaded, CommandRisk::admin,
};

constexpr std::int64_t rawValue(CommandRisk risk) { return static_cast<std::int64_t>(risk); }

constexpr std::optional<CommandRisk> fromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 7) return std::nullopt;
    return static_cast<CommandRisk>(raw);
}

constexpr CommandRiskLevel level(CommandRisk risk)
{
    switch (risk) {
    case CommandRisk::readOnly: return CommandRiskLevel::low;
    case CommandRisk::changesFiles:
    case CommandRisk::network:
    case CommandRisk::permissions: return CommandRiskLevel::medium;
    default: return CommandRiskLevel::high;
    }
}

/// Orders first by level, then by case.
constexpr std::int64_t rank(CommandRisk risk)
{
    return 100 * CommandRiskLevels::rawValue(level(risk)) + rawValue(risk);
}

/// The fixed Portuguese name of the class, also the localisation key of `label`.
std::string_view key(CommandRisk risk);
/// The name shown to the user.
std::string label(CommandRisk risk);
/// The name of the symbol image of the seal.
std::string_view symbol(CommandRisk risk);

}  // namespace CommandRisks

constexpr std::strong_ordering operator<=>(CommandRiskLevel a, CommandRiskLevel b)
{
    return CommandRiskLevels::rawValue(a) <=> CommandRiskLevels::rawValue(b);
}

constexpr std::strong_ordering operator<=>(CommandRisk a, CommandRisk b)
{
    return CommandRisks::rank(a) <=> CommandRisks::rank(b);
}

}  // namespace skerrow
