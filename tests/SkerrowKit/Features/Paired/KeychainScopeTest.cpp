/*
 * Checks that a signer starting with "Developer ID Application" keeps the base service name, while
 * no signer, a development signer or one with a leading space gets the ".dev" suffix.
 */
#include "SkerrowKit/Features/Paired/KeychainScope.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(KeychainScope, onlyADistributionSignerKeepsThePlainName)
{
    const std::string base = "com.vardel.brimlet.paired";
    EXPECT_EQ(KeychainScope::service(base, "Developer ID Application: Vardel (AB12CD34)"), base);
    EXPECT_EQ(KeychainScope::service(base, std::nullopt), base + ".dev");
    EXPECT_EQ(KeychainScope::service(base, "Apple Development: Vardel"), base + ".dev");
    EXPECT_EQ(KeychainScope::service(base, " Developer ID Application: Vardel"), base + ".dev");
}
