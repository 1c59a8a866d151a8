#include "SkerrowKit/Features/Assistant/QuickCalc.h"
#include "SkerrowKit/Features/Assistant/QuickCalcConversion.h"

#include "tests/support/TestSupport.h"

#include <clocale>
#include <sstream>

using namespace skerrow;
using namespace skerrow::QuickCalc;

namespace {

std::string described(const std::optional<Outcome>& outcome)
{
    if (!outcome) return "-";
    std::string kind = outcome->kind == Kind::calculation ? "calculation" : "conversion";
    if (!outcome->answer) {
        switch (outcome->failure) {
        case Failure::divisionByZero: return kind + " !divisionByZero";
        case Failure::overflow: return kind + " !overflow";
        case Failure::invalid: return kind + " !invalid";
        }
    }
    return kind + " " + outcome->answer->display + " | " + outcome->answer->copy;
}

struct Row {
    std::string locale, question, expected;
};

std::vector<Row> table()
{
    std::vector<Row> rows;
    std::istringstream lines(test::readFixture("Assistant/quick-calc.tsv"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
        Row row{columns.at(0), columns.at(1), columns.at(2)};
        if (columns.size() > 3) row.expected += " " + columns[3];
        if (columns.size() > 4) row.expected += " | " + columns[4];
        rows.push_back(row);
    }
    return rows;
}

void expectTable()
{
    const auto rows = table();
    ASSERT_GT(rows.size(), 50u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale + ": " + row.question);
        EXPECT_EQ(described(outcome(row.question, row.locale)), row.expected);
    }
}

std::string nested(int depth, std::string_view inside)
{
    return std::string(depth, '(') + std::string(inside) + std::string(depth, ')');
}

}  // namespace

TEST(QuickCalc, answersTheQuestionsOfTheTable) { expectTable(); }

// Qt sets the C library's locale from the environment; a decimal comma there must change nothing.
TEST(QuickCalc, theCLibrarysLocaleChangesNothing)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR locale on this machine";
    expectTable();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(QuickCalc, nestingIsBoundedAtFortyEightLevels)
{
    const std::string locale = "pt_BR";
    EXPECT_EQ(described(calculation(nested(48, "1+1"), locale)), "calculation 2 | 2");
    EXPECT_EQ(described(calculation(nested(49, "1+1"), locale)), "-");
    EXPECT_EQ(described(calculation(std::string(48, '-') + "1+1", locale)), "calculation 2 | 2");
    EXPECT_EQ(described(calculation(std::string(49, '-') + "1+1", locale)), "-");
    // The exponent is one level deeper than its base.
    EXPECT_EQ(described(calculation(std::string(47, '-') + "2^2", locale)), "calculation -4 | -4");
    EXPECT_EQ(described(calculation(std::string(48, '-') + "2^2", locale)), "-");
    EXPECT_EQ(described(calculation("2^-2^-2", locale)), "calculation 0,8408964153 | 0,8408964153");
}

// Past the question's length cap, through the calculator itself: a deep or long input ends without a crash.
TEST(QuickCalc, hugeInputsEndInTheirOutcome)
{
    const std::string locale = "pt_BR";
    EXPECT_EQ(described(calculation(nested(10000, "1+1"), locale)), "-");
    EXPECT_EQ(described(calculation(std::string(10000, '-') + "1+1", locale)), "-");
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    EXPECT_EQ(described(calculation(chain, locale)), "calculation 100.001 | 100001");
    EXPECT_EQ(described(calculation(std::string(5000, '9') + "+1", locale)), "-");
    EXPECT_EQ(described(calculation("0," + std::string(5000, '0') + "1+1", locale)), "calculation 1 | 1");
    EXPECT_EQ(described(calculation("9^9^9^9", locale)), "calculation !overflow");
    EXPECT_EQ(described(calculation("10^308*10", locale)), "calculation !overflow");
    EXPECT_EQ(described(calculation("(10^308*10)/0", locale)), "calculation !overflow");
    EXPECT_EQ(described(calculation("1/0 + 10^400", locale)), "calculation !divisionByZero");
    EXPECT_EQ(described(calculation("sqrt(-1) * (1/0)", locale)), "calculation !invalid");
    EXPECT_EQ(described(outcome(nested(10000, "1+1"), locale)), "-");
    EXPECT_EQ(described(outcome(std::string(201, '1') + "+1", locale)), "-");
    EXPECT_EQ(described(outcome("1+" + std::string(196, '1'), locale)), "calculation 1,11111E195 | 1,11111E195");
}

TEST(QuickCalc, readsNumberRunsStrictly)
{
    struct Case {
        const char* run;
        char decimal, group;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.234,5", ',', '.', 1234.5},
        {"1.000.000", ',', '.', 1e6},
        {",5", ',', '.', 0.5},
        {"2.5", ',', '.', std::nullopt},
        {".5", ',', '.', std::nullopt},
        {"1,234.5", '.', ',', 1234.5},
        {".5", '.', ',', 0.5},
        {"5.", '.', ',', 5},
        {"1,5", '.', ',', std::nullopt},
        {"1234.5,6", '.', ',', std::nullopt},
        {"12,34", '.', ',', std::nullopt},
        {"1,2345", '.', ',', std::nullopt},
        {".", '.', ',', std::nullopt},
        {",", '.', ',', std::nullopt},
        {"0.1", '.', ',', 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        EXPECT_EQ(number(c.run, c.decimal, c.group), c.value);
    }
}

TEST(QuickCalc, formatsWithTheDigitLimits)
{
    struct Case {
        double value;
        int digits, minimumFraction;
        const char* pt;
        const char* en;
    };
    const Case cases[] = {
        {6.2137119, 5, 2, "6,2137", "6.2137"},
        {37.78, 5, 2, "37,78", "37.78"},
        {123456.7, 5, 2, "123.456,7", "123,456.7"},
        {0.000254, 5, 2, "0,000254", "0.000254"},
        {0.125, 2, 0, "0,12", "0.12"},
        {0.135, 2, 0, "0,14", "0.14"},
        {9.9999999999, 10, 0, "10", "10"},
        {-0.00000001, 10, 0, "-1E-8", "-1E-8"},
        {999999.5, 6, 0, "1.000.000", "1,000,000"},
        {1e15, 10, 0, "1E15", "1E15"},
        {999999999999999.9, 10, 0, "1.000.000.000.000.000", "1,000,000,000,000,000"},
        {-1234567.891, 10, 0, "-1.234.567,891", "-1,234,567.891"},
        {0, 10, 0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pt);
        EXPECT_EQ(format(c.value, "pt_BR", true, c.digits, c.minimumFraction), c.pt);
        EXPECT_EQ(format(c.value, "en_US", true, c.digits, c.minimumFraction), c.en);
    }
    EXPECT_EQ(format(1234567, "pt_BR", false, 10, 0), "1234567");
    EXPECT_EQ(format(std::numeric_limits<double>::infinity(), "pt_BR", true, 10, 0), "");
}

TEST(QuickCalc, normalizesOperatorsAndSpaces)
{
    EXPECT_EQ(normalize(" \n6\u00a0\u00d7\t7 \u2212 1\u2014\u03c0 \n"), "6 * 7 - 1- pi");
    EXPECT_TRUE(looksLikeDateOrPhone("12/05/2024"));
    EXPECT_TRUE(looksLikeDateOrPhone("11-987-654-321"));
    EXPECT_FALSE(looksLikeDateOrPhone("12/5"));
    EXPECT_FALSE(looksLikeDateOrPhone("1--2"));
    EXPECT_FALSE(looksLikeDateOrPhone("12 / 05 / 2024"));
}

TEST(QuickCalcConversion, theTableHoldsEveryWordOnce)
{
    EXPECT_EQ(Conversion::wordCount(), 204u);
    for (const char* word : {"Km", "KM", "°C", "ºC", "C", "m²", "pol.", "milímetros", "quilômetros", "XÍCARAS"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(Conversion::entry(word));
    }
    EXPECT_EQ(Conversion::entry("°c")->symbol, "°C");
    EXPECT_EQ(Conversion::entry("floz")->symbol, "fl oz");
    EXPECT_FALSE(Conversion::entry("sem"));
    EXPECT_FALSE(Conversion::entry("apples"));
    EXPECT_FALSE(Conversion::sameFamily(Conversion::entry("kg")->unit, Conversion::entry("m")->unit));
}
