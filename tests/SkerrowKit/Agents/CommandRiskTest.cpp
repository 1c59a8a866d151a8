/*
 * Fixes the values that the rest of the program may rely on in the command risks. Raw values are
 * the positions 0 to 7 in allCases, a higher value compares as a greater risk, and the coarser
 * three-step level may stay equal but must not fall from one risk to the next. The second test
 * holds the Portuguese texts and the symbol names to their exact spelling.
 */
#include "SkerrowKit/Agents/CommandRisk.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(CommandRisk, rawValuesLevelsAndOrder)
{
    ASSERT_EQ(CommandRisks::allCases.size(), 8u);
    for (std::size_t i = 0; i < CommandRisks::allCases.size(); ++i) {
        const CommandRisk risk = CommandRisks::allCases[i];
        EXPECT_EQ(CommandRisks::rawValue(risk), static_cast<std::int64_t>(i));
        EXPECT_EQ(CommandRisks::fromRawValue(static_cast<std::int64_t>(i)), risk);
        // The first risk has no lower neighbour, and i is unsigned, so i - 1 at 0 would wrap to a
        // huge index.
        if (i > 0) {
            const CommandRisk lower = CommandRisks::allCases[i - 1];
            EXPECT_LT(lower, risk);
            EXPECT_EQ(lower <=> risk, std::strong_ordering::less);
            EXPECT_LE(CommandRisks::level(lower), CommandRisks::level(risk));
        }
    }
    // The numbers just past the ends, -1 and 8 for the risks and 3 for the levels, give nullopt
    // and are not clamped to the nearest case.
    EXPECT_EQ(CommandRisks::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(CommandRisks::fromRawValue(8), std::nullopt);
    EXPECT_EQ(CommandRiskLevels::fromRawValue(2), CommandRiskLevel::high);
    EXPECT_EQ(CommandRiskLevels::fromRawValue(3), std::nullopt);

    EXPECT_EQ(CommandRisks::level(CommandRisk::readOnly), CommandRiskLevel::low);
    EXPECT_EQ(CommandRisks::level(CommandRisk::permissions), CommandRiskLevel::medium);
    EXPECT_EQ(CommandRisks::level(CommandRisk::deletes), CommandRiskLevel::high);
    EXPECT_EQ(CommandRisks::rank(CommandRisk::admin), 207);
}

TEST(CommandRisk, textsAndSymbols)
{
    EXPECT_EQ(CommandRisks::key(CommandRisk::readOnly), "só lê");
    EXPECT_EQ(CommandRisks::key(CommandRisk::deletes), "apaga arquivos ou mudanças");
    EXPECT_EQ(CommandRisks::key(CommandRisk::admin), "usa poderes de administrador");
    EXPECT_EQ(CommandRisks::label(CommandRisk::network), "acessa a rede");
    EXPECT_EQ(CommandRisks::symbol(CommandRisk::permissions), "lock.open");
    EXPECT_EQ(CommandRisks::symbol(CommandRisk::rewritesHistory), "arrow.uturn.backward");
    EXPECT_EQ(CommandRisks::symbol(CommandRisk::admin), "exclamationmark.shield");
}
