/*
 * Checks a strict URL parser that splits text into parts kept as written, so the host keeps its
 * capitals and the path its %20, and that gives nothing for text outside the syntax.
 */
#include "SkerrowKit/Support/URLComponents.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(URLComponents, readsEachPartOfAURL)
{
    const auto url = URLComponents::parse("https://me:pw@Push.Example.com:8443/a/b%20c?x=1&y=/?#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->user, "me");
    EXPECT_EQ(url->password, "pw");
    EXPECT_EQ(url->host, "Push.Example.com");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/a/b%20c");
    // A query may itself hold / and ?, so it runs from the first ? up to the #.
    EXPECT_EQ(url->query, "x=1&y=/?");
    EXPECT_EQ(url->fragment, "top");

    const auto bare = URLComponents::parse("https://ntfy.sh");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->host, "ntfy.sh");
    EXPECT_EQ(bare->path, "");
    EXPECT_FALSE(bare->user || bare->password || bare->port || bare->query || bare->fragment);

    const auto literal = URLComponents::parse("https://[::1]:80/");
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->host, "[::1]");
    EXPECT_EQ(literal->port, 80);

    // The colon comes after a slash, so it ends no scheme and the whole text is a path.
    const auto relative = URLComponents::parse("a/b:c");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->scheme);
    EXPECT_EQ(relative->path, "a/b:c");
    EXPECT_EQ(URLComponents::parse("https://x.y:/")->port, std::nullopt);
}

TEST(URLComponents, refusesTextOutsideTheSyntax)
{
    // Among these are an escape one digit short (%2), a scheme that begins with a digit, an
    // unclosed bracket and a second #.
    for (const char* text : {"https://ntfy .sh", "https://ñtfy.sh", "https://ntfy.sh/%zz", "https://ntfy.sh/%2",
                             "1https://ntfy.sh", "https://ntfy.sh:8a/", "https://ntfy.sh:-1", "https://[::1",
                             "https://[::1]x/", "https://a\"b.sh", "https://ntfy.sh/#a#b", "https://ntfy.sh/{x}"}) {
        EXPECT_FALSE(URLComponents::parse(text)) << text;
    }
}
