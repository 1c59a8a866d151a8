/*
 * Follows a stay-awake mode from its stored text to a value, back to text, and on to the choices
 * and phrases shown for it. Reading is lenient: text that makes no sense, or an end that has
 * passed, becomes off. The number of hours travels beside the end time because it, and not the
 * time left, identifies the choice that was made. Time is passed in at each call that needs it.
 * The last test maps D-Bus error names to the reasons for a refused idle lock.
 */
#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"
#include "SkerrowKit/Features/Shortcuts/AwakeChoice.h"
#include "SkerrowKit/Features/Shortcuts/IdleLockRefusal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace skerrow;

namespace {

const Date now{1700000000};

// Leaves out the duration piece, which the rows append when they need one. The double is written
// with six decimals, as in "until:1700000600.000000", so these rows read fractions as well.
std::string untilText(double secondsAhead) { return "until:" + std::to_string(now.secondsSince1970 + secondsAhead); }

}  // namespace

TEST(StayAwakeMode, readsTheStoredText)
{
    struct Row {
        std::optional<std::string> text;
        StayAwakeMode mode;
    };
    // A missing duration is inferred from the time left, but one that is present and unreadable,
    // or too large to fit, becomes 0. Pieces after the duration are ignored, and a leading plus
    // sign is accepted in both numbers.
    const Row rows[] = {
        {std::nullopt, StayAwakeMode::off()},
        {"", StayAwakeMode::off()},
        {"off", StayAwakeMode::off()},
        {"Agent", StayAwakeMode::off()},
        {"agent", StayAwakeMode::whileAgent()},
        {"forever", StayAwakeMode::forever_()},
        {"until:", StayAwakeMode::off()},
        {"until::", StayAwakeMode::off()},
        {"until:abc:1", StayAwakeMode::off()},
        {"until:nan:1", StayAwakeMode::off()},
        {"until:inf:1", StayAwakeMode::off()},
        // Without the duration piece: 3 hours once 1.5 h or more remain, else 1.
        {untilText(1800), StayAwakeMode::until(now + 1800, 1)},
        {untilText(600), StayAwakeMode::until(now + 600, 1)},
        {untilText(89 * 60), StayAwakeMode::until(now + 89 * 60, 1)},
        {untilText(90 * 60), StayAwakeMode::until(now + 90 * 60, 3)},
        {untilText(600) + ":abc", StayAwakeMode::until(now + 600, 0)},
        {untilText(600) + ":2:9", StayAwakeMode::until(now + 600, 2)},
        {untilText(600) + ":+2", StayAwakeMode::until(now + 600, 2)},
        {untilText(600) + ":99999999999999999999", StayAwakeMode::until(now + 600, 0)},
        {"until:+" + std::to_string(now.secondsSince1970 + 600) + ":1", StayAwakeMode::until(now + 600, 1)},
        {"until:1700000600.5:1", StayAwakeMode::until(Date{1700000600.5}, 1)},
        // An end that has come is off.
        {untilText(0) + ":1", StayAwakeMode::off()},
        {untilText(-5) + ":1", StayAwakeMode::off()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(StayAwakeMode::fromStored(row.text, now), row.mode) << row.text.value_or("<none>");
    }
}

TEST(StayAwakeMode, readsFractionsWithoutTheLocale)
{
    // A decimal comma locale must not change how "." reads.
    const char* old = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
    const std::string saved = old ? old : "C";
    // A half is exact in binary, so the two ends can be compared for equality.
    EXPECT_EQ(StayAwakeMode::fromStored("until:1700000600.5:1", now).end, Date{1700000600.5});
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StayAwakeMode, writesWholeSecondsAndTheHours)
{
    EXPECT_EQ(StayAwakeMode::off().stored(), "off");
    EXPECT_EQ(StayAwakeMode::whileAgent().stored(), "agent");
    EXPECT_EQ(StayAwakeMode::forever_().stored(), "forever");
    // The fraction is dropped, not rounded: .9 stays in the same second.
    EXPECT_EQ(StayAwakeMode::until(Date{1700003600.9}, 1).stored(), "until:1700003600:1");
    // Cutting goes toward zero, so -120.5 becomes -120; rounding down would give -121.
    EXPECT_EQ(StayAwakeMode::until(Date{-120.5}, 0).stored(), "until:-120:0");
    // The round trip is exact only because now is a whole second; a fraction would be lost in
    // stored().
    const auto hours = StayAwakeMode::hoursFrom(2, now);
    EXPECT_EQ(StayAwakeMode::fromStored(hours.stored(), now), hours);
}

TEST(StayAwakeMode, holdsByMode)
{
    struct Row {
        StayAwakeMode mode;
        bool agentActive;
        bool holds;
    };
    const Row rows[] = {
        {StayAwakeMode::off(), true, false},
        {StayAwakeMode::whileAgent(), true, true},
        {StayAwakeMode::whileAgent(), false, false},
        {StayAwakeMode::forever_(), false, true},
        {StayAwakeMode::until(now + 1, 1), false, true},
        {StayAwakeMode::until(now, 1), true, false},
    };
    // The agent flag matters only to the agent mode: forever and an unfinished end hold without
    // it, and a finished end does not hold with it.
    for (const auto& row : rows) EXPECT_EQ(row.mode.shouldHold(now, row.agentActive), row.holds) << row.mode.stored();
    // normalized turns a finished mode into off and leaves a running one unchanged, with the end
    // itself counting as finished.
    EXPECT_EQ(StayAwakeMode::until(now, 1).normalized(now), StayAwakeMode::off());
    EXPECT_EQ(StayAwakeMode::until(now + 1, 1).normalized(now), StayAwakeMode::until(now + 1, 1));
}

TEST(AwakeChoice, selectsByCaseAndHoursAndToggles)
{
    using enum AwakeChoice;
    // Only twenty minutes are left, yet the mode still belongs to the one-hour choice because its
    // stored hours are 1.
    const auto hourLater = StayAwakeMode::until(now + 1200, 1);
    EXPECT_EQ(AwakeChoices::toggled(oneHour, hourLater, now), StayAwakeMode::off());
    // Picking another duration replaces the running one and counts from now, so the twenty minutes
    // left are not added.
    EXPECT_EQ(AwakeChoices::toggled(twoHours, hourLater, now), StayAwakeMode::until(now + 7200, 2));
    EXPECT_EQ(AwakeChoices::toggled(thirtyMinutes, StayAwakeMode::off(), now), StayAwakeMode::until(now + 1800, 0));
    EXPECT_EQ(AwakeChoices::toggled(untilOff, StayAwakeMode::forever_(), now), StayAwakeMode::off());
    EXPECT_TRUE(AwakeChoices::isSelected(untilOff, StayAwakeMode::forever_(), now));
    // Zero hours is what marks the thirty-minute choice, so it stays selected even with a whole
    // day left.
    EXPECT_TRUE(AwakeChoices::isSelected(thirtyMinutes, StayAwakeMode::until(now + 86400, 0), now));
    EXPECT_FALSE(AwakeChoices::isSelected(oneHour, StayAwakeMode::until(now - 1, 1), now));
    // No choice here stands for three hours, so such a mode leaves them all unselected.
    for (const auto choice : AwakeChoices::allCases) {
        EXPECT_FALSE(AwakeChoices::isSelected(choice, StayAwakeMode::until(now + 100, 3), now));
    }
    EXPECT_EQ(AwakeChoices::title(thirtyMinutes), "30 min");
    EXPECT_EQ(AwakeChoices::title(twoHours), "2 h");
    EXPECT_EQ(AwakeChoices::title(untilOff), "Até eu desligar");
}

TEST(AwakeFormat, describesTheMode)
{
    // Minutes are rounded up, with one as the minimum. 3541 seconds make 60 minutes and read "1
    // h", while 3601 make 61 and read "1 h 01 min", padded to two digits.
    const std::pair<double, std::string> durations[] = {
        {1800, "30 min"}, {0, "1 min"},         {59, "1 min"},        {61, "2 min"},
        {3541, "1 h"},    {3601, "1 h 01 min"}, {5400, "1 h 30 min"}, {7200, "2 h"},
    };
    for (const auto& [seconds, text] : durations) EXPECT_EQ(AwakeFormat::duration(seconds), text) << seconds;

    EXPECT_EQ(AwakeFormat::status(StayAwakeMode::until(now + 65 * 60, 1), now), "Acordado · 1 h 05 min");
    EXPECT_EQ(AwakeFormat::status(StayAwakeMode::whileAgent(), now), "Enquanto um agente trabalha");
    EXPECT_EQ(AwakeFormat::status(StayAwakeMode::forever_(), now), "Acordado");
    // A finished mode reads like off and has no second line.
    EXPECT_EQ(AwakeFormat::lines(StayAwakeMode::until(now - 1, 1), now),
              (AwakeFormat::Lines{"Desligado", std::nullopt}));
    EXPECT_EQ(AwakeFormat::remaining(StayAwakeMode::until(now + 90, 0), now), 90);
    // Forever has no end to count down to, so there is no number, not even zero.
    EXPECT_EQ(AwakeFormat::remaining(StayAwakeMode::forever_(), now), std::nullopt);
}

TEST(IdleLockRefusals, aBusErrorNamesWhyAndEveryRefusalSaysItInPortuguese)
{
    const struct {
        const char* error;
        IdleLockRefusal refusal;
    } rows[] = {
        {"org.freedesktop.DBus.Error.ServiceUnknown", IdleLockRefusal::noLogind},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", IdleLockRefusal::noLogind},
        {"org.freedesktop.DBus.Error.NoReply", IdleLockRefusal::noAnswer},
        {"org.freedesktop.DBus.Error.Timeout", IdleLockRefusal::noAnswer},
        {"org.freedesktop.DBus.Error.AccessDenied", IdleLockRefusal::denied},
        {"org.freedesktop.login1.OperationInProgress", IdleLockRefusal::denied},
        {"", IdleLockRefusal::denied},
    };
    // Names outside the two known groups, the empty one included, fall back to denied.
    for (const auto& row : rows) EXPECT_EQ(IdleLockRefusals::fromBusError(row.error), row.refusal) << row.error;
    EXPECT_EQ(IdleLockRefusals::status(IdleLockRefusal::noAnswer),
              "Recusado · o logind não respondeu, o computador pode dormir");
    EXPECT_EQ(IdleLockRefusals::title(IdleLockRefusal::noSystemBus), "Indisponível");
}
