/*
 * Checks text lookup with printf-style formatting and the choice of a locale identifier. L() falls
 * back to the given text when it has no translation and fills in the arguments; formatted() does
 * the filling alone, and both keep a decimal point whatever the C locale is. The AppLocale test
 * changes LC_ALL as it goes, so the order of its steps matters.
 */
#include "SkerrowKit/Support/Localization.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using namespace skerrow;

TEST(Localization, untranslatedTextComesBackUnchanged)
{
    EXPECT_EQ(L("Esconder a ilha"), "Esconder a ilha");
    EXPECT_EQ(L("%ld sessões", 3), "3 sessões");
    EXPECT_EQ(L("%lld de %lld", 2LL, 7LL), "2 de 7");
    EXPECT_EQ(L("Até a próxima reunião (%@)", std::string("10:30")), "Até a próxima reunião (10:30)");
}

TEST(Localization, formatsAsPrintfWithoutALocale)
{
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    // Ties go to the even digit: 12.25 gives 12.2 and 2.5 gives 2. A number with $ picks an
    // argument by position, and an unknown or unfinished conversion is copied as it stands.
    const Case cases[] = {
        {"%d%%", {42}, "42%"},
        {"%.1f s", {12.25}, "12.2 s"},
        {"%.0f", {2.5}, "2"},
        {"%f", {1.5}, "1.500000"},
        {"%5d|%-4d|%04d", {7, 8, -9}, "    7|8   |-009"},
        {"%+d %+d", {3, -3}, "+3 -3"},
        {"%x %X %o", {255, 255, 8}, "ff FF 10"},
        {"%2$@ e %1$@", {"a", "b"}, "b e a"},
        {"%@ tem %ld", {"ilha"}, "ilha tem "},  // a missing argument writes nothing
        {"%s|%.2s", {"abc", "abc"}, "abc|ab"},
        {"%lu", {std::uint64_t(18446744073709551615ULL)}, "18446744073709551615"},
        {"%d", {std::string("x")}, "0"},  // a text where a number is expected
        {"%@", {3}, "3"},
        {"%.3e", {1234.5}, "1.234e+03"},
        {"sem formato", {}, "sem formato"},
        {"resto %", {}, "resto %"},
        {"%q!", {}, "%q!"},
        {"%c", {65}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatted(c.format, c.arguments), c.expected);
    }
}

TEST(Localization, decimalPointStaysADotUnderBrazilianPortuguese)
{
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
    EXPECT_EQ(L("%.1f%%", 41.6), "41.6%");
    EXPECT_EQ(formatted("%g", {0.5}), "0.5");
    // The locale belongs to the whole process, so it goes back to C for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(AppLocale, baseAndNothingMeanTheUserLocale)
{
    ::setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(AppLocale::locale(std::nullopt), "pt_BR");
    EXPECT_EQ(AppLocale::locale(std::string_view("Base")), "pt_BR");
    EXPECT_EQ(AppLocale::locale(std::string_view("")), "pt_BR");
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(AppLocale::locale(std::nullopt), "en_US_POSIX");
    ::unsetenv("LC_ALL");
    // An explicit identifier is used as given, with its hyphen turned into an underscore.
    EXPECT_EQ(AppLocale::locale(std::string_view("pt-BR")), "pt_BR");
    EXPECT_EQ(AppLocale::locale(std::string_view("en")), "en");
    EXPECT_EQ(AppLocale::current(), "pt_BR");
}
