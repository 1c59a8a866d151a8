/*
 * Pins down how an activity item is presented: which form its kind takes, how much room is left
 * beside it, which texts it yields and what the agents form gives up when space runs out. The
 * tests feed tables or a few fixed values to the WingForms functions and compare the results
 * exactly. They share only the item helper and keep no state between them, so their order does not
 * matter.
 */
#include "SkerrowKit/Island/WingForm.h"

#include <gtest/gtest.h>

using namespace skerrow;
using K = ActivityKind;
using T = ActivityTone;
using WingForms::Texts;

namespace {

// Gives every item the same id and takes only the fields that the expected texts depend on. The
// tone stays neutral except in the rows about agents, where it changes the wording.
ActivityItem item(K kind, std::string title, std::optional<std::string> detail, T tone = T::neutral)
{
    return {"id", kind, std::move(title), std::move(detail), std::nullopt, tone};
}

}  // namespace

TEST(WingForm, everyKindHasItsForm)
{
    const std::pair<K, WingForm> rows[] = {
        {K::permission, WingForm::attention},
        {K::timerDone, WingForm::generic},
        {K::hud, WingForm::volume},
        {K::otp, WingForm::code},
        {K::agentAlert, WingForm::alert},
        {K::meeting, WingForm::generic},
        {K::batteryLow, WingForm::generic},
        {K::usageAlert, WingForm::usageAlert},
        {K::screenshot, WingForm::screenshot},
        {K::watch, WingForm::generic},
        {K::device, WingForm::generic},
        {K::notification, WingForm::notification},
        {K::privacy, WingForm::privacy},
        {K::appBadge, WingForm::appBadge},
        {K::timerRunning, WingForm::timer},
        {K::agents, WingForm::agents},
        {K::media, WingForm::generic},
        {K::batteryLevel, WingForm::battery},
        {K::weather, WingForm::weather},
        {K::usage, WingForm::generic},
        {K::presence, WingForm::nothing},
    };
    // Stops the test when a kind is added to allCases without a row here. Only the counts are
    // compared, so each of the 21 rows has to name a different kind for the table to be complete.
    ASSERT_EQ(std::size(rows), ActivityKinds::allCases.size());
    for (const auto& [kind, form] : rows) EXPECT_EQ(WingForms::form(kind), form) << static_cast<int>(kind);
}

TEST(WingForm, roomsOfTheRightSide)
{
    EXPECT_EQ(WingForms::sideRoom(72), 50);
    EXPECT_EQ(WingForms::sideRoom(10), 0);
    // The cup's 26 comes off before the halving: 50 - 26 = 24, then 24 / 2 = 12. With a room of 20
    // the subtraction would give -6, which is reported as 0.
    EXPECT_EQ(WingForms::rightRoom(50, false, false), 50);
    EXPECT_EQ(WingForms::rightRoom(50, true, false), 24) << "the cup takes 26";
    EXPECT_EQ(WingForms::rightRoom(50, true, true), 12) << "and a face item half the rest";
    EXPECT_EQ(WingForms::rightRoom(20, true, false), 0);
}

TEST(WingForm, textsJoinOnlyThePartsThatArePresent)
{
    struct Row {
        const char* what;
        ActivityItem item;
        Texts texts;
    };
    // For the second text, nullopt means there is none, while "" is a text that happens to be
    // empty, as for an app badge without detail. The order of the parts depends on the kind: a
    // code puts the detail first, "Banco. 123456", and a usage alert the title, "80%. Sessão". A
    // missing part takes its separator with it.
    const Row rows[] = {
        {"generic", item(K::meeting, "Daily", "em 5 min"), {"Daily em 5 min", std::nullopt}},
        {"generic without detail", item(K::meeting, "Daily", std::nullopt), {"Daily", std::nullopt}},
        {"code reads the detail first", item(K::otp, "123456", "Banco"), {"Banco", "Banco. 123456"}},
        {"code without detail", item(K::otp, "123456", std::nullopt), {"", "123456"}},
        {"usage alert", item(K::usageAlert, "80%", "Sessão"), {"Sessão", "80%. Sessão"}},
        {"usage alert without detail", item(K::usageAlert, "80%", std::nullopt), {"80%", "80%"}},
        {"battery", item(K::batteryLevel, "45%", std::nullopt), {"45%", "45%"}},
        {"timer", item(K::timerRunning, "04:59", std::nullopt), {"Timer", std::nullopt}},
        {"weather", item(K::weather, "21°", std::nullopt), {"Clima", std::nullopt}},
        {"weather with detail", item(K::weather, "21°", "Nublado"), {"Nublado", std::nullopt}},
        {"volume", item(K::hud, "40%", "Volume"), {"40% Volume", "40% Volume"}},
        {"privacy without detail", item(K::privacy, "Câmera", std::nullopt), {"Câmera", "Câmera"}},
        {"app badge without detail", item(K::appBadge, "12", std::nullopt), {"", ""}},
        {"notification", item(K::notification, "Ana", "Ana · Oi"), {"Ana · Oi", "Ana · Oi"}},
        {"notification without detail", item(K::notification, "Ana", std::nullopt), {"", "Ana"}},
        {"approval", item(K::agents, "2", "api", T::warning), {"Aprovar?. api", "Agente pedindo aprovação, 2"}},
        {"idle agents", item(K::agents, "", std::nullopt, T::danger), {"", "Agente ocioso"}},
        {"attention", item(K::permission, "", std::nullopt), {"Um agente está esperando sua aprovação", std::nullopt}},
        {"presence", item(K::presence, "x", "y"), {"", std::nullopt}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(WingForms::texts(row.item), row.texts);
    }
}

TEST(WingForm, theAgentsBadgeGoesFirstThenTheCount)
{
    // The limits are inclusive, and the rows sit on both sides of them: 86 keeps badge and count,
    // 85.9 loses the badge, 31 still holds the count and 30.9 does not. A count of 0 wide is never
    // kept, so the badge then needs only 73. Without a badge the count stays even in a room of 0.
    struct Row {
        double room, count;
        std::optional<double> badge;
        WingForms::AgentsFit fit;
    };
    // One digit of 8 points and a badge of 50: glyph and count need 31, all 86.
    const Row rows[] = {
        {86, 8, 50, {true, true}},           {85.9, 8, 50, {false, true}}, {31, 8, 50, {false, true}},
        {30.9, 8, 50, {false, false}},       {73, 0, 50, {true, false}},   {72.9, 0, 50, {false, false}},
        {0, 8, std::nullopt, {false, true}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WingForms::agentsFit(row.room, row.count, row.badge), row.fit) << row.room;
    }
    // Danger maps to idle just as neutral does, so the tone is not a scale of urgency here. The
    // "idle agents" row of the texts table relies on the same mapping.
    EXPECT_EQ(WingForms::mood(T::warning), AgentMood::approval);
    EXPECT_EQ(WingForms::mood(T::neutral), AgentMood::idle);
    EXPECT_EQ(WingForms::mood(T::danger), AgentMood::idle);
}
