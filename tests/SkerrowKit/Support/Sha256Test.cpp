/*
 * Hashes messages of known digest with sha256Hex and compares the lower-case hex text.
 */
#include "SkerrowKit/Support/Sha256.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;

TEST(Sha256, matchesTheStandardsVectorsAcrossBlockEdges)
{
    // 56 bytes leave 8 in a 64-byte block, too few for the 0x80 byte and 8-byte length, so padding
    // spills into a second; a million bytes fill exactly 15625 blocks.
    const struct {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The lengths all differ, so the one printed identifies the failing case.
    for (const auto& c : cases) EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size();
}
