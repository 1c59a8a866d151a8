/*
 * Gathers the small rules that decide what a user sees at start, in settings and after an update:
 * login item, updater, release notes, first-open state, support addresses, event access, privacy
 * panes, focus notice and settings preview. Nearly all are functions from stored or system values
 * to an answer, so tables of inputs and results cover them. The two with state are the exposure of
 * the release notes and the activity queue, where the order of the calls is part of what is
 * tested.
 */
#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Config/FirstOpenState.h"
#include "SkerrowKit/Config/FocusNotice.h"
#include "SkerrowKit/Config/LoginItemState.h"
#include "SkerrowKit/Config/SettingsPreview.h"
#include "SkerrowKit/Config/Support.h"
#include "SkerrowKit/Config/UpdaterConfig.h"
#include "SkerrowKit/Config/WhatsNew.h"
#include "SkerrowKit/Island/ActivityQueue.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

using namespace skerrow;
using S = LoginItemState;

TEST(LoginItemState, statusStatesAndNotes)
{
    EXPECT_EQ(LoginItemStates::fromStatus(1), S::enabled);
    EXPECT_EQ(LoginItemStates::fromStatus(2), S::requiresApproval);
    // Statuses outside 1 and 2 fall back to disabled, negative and unexpected ones included.
    for (const int status : {0, 3, 9, -1}) EXPECT_EQ(LoginItemStates::fromStatus(status), S::disabled);
    // Waiting for approval shows as on, although wanted below does not take that state alone as a
    // wish.
    EXPECT_TRUE(LoginItemStates::isOn(S::requiresApproval));
    EXPECT_FALSE(LoginItemStates::isOn(S::unavailable));
    EXPECT_EQ(LoginItemStates::note(S::unavailable), "O sistema não permitiu configurar o início automático agora.");
    EXPECT_TRUE(LoginItemStates::note(S::requiresApproval).has_value());
    EXPECT_EQ(LoginItemStates::note(S::enabled), std::nullopt);
}

TEST(LoginItemRepair, theWishAndWhenToRegisterAgain)
{
    // The first argument is the stored wish. When there is none, the present state stands in for
    // it, and only enabled counts as wanted; a stored true or false overrides the state.
    EXPECT_TRUE(LoginItemRepair::wanted(std::nullopt, S::enabled));
    EXPECT_FALSE(LoginItemRepair::wanted(std::nullopt, S::requiresApproval));
    EXPECT_FALSE(LoginItemRepair::wanted(false, S::enabled));
    EXPECT_TRUE(LoginItemRepair::wanted(true, S::disabled));
    // Registering again takes both a wish and the disabled state. An item that waits for approval
    // or is unavailable is left as it is.
    EXPECT_TRUE(LoginItemRepair::shouldRegister(true, S::disabled));
    for (const S state : {S::enabled, S::requiresApproval, S::unavailable}) {
        EXPECT_FALSE(LoginItemRepair::shouldRegister(true, state));
    }
    EXPECT_FALSE(LoginItemRepair::shouldRegister(false, S::disabled));
}

TEST(UpdaterConfig, onlyAnHttpsFeedAndARealKeyEnableUpdates)
{
    // All three keys are 44 characters long and differ in their padding: 11 groups of four give 33
    // bytes, less one for each equals sign, so 32, 31 and 33. A check on the text length could not
    // tell them apart.
    const std::string key32 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
    const std::string key31 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg==";
    const std::string key33 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g";
    struct Case {
        std::optional<std::string> feed;
        std::optional<std::string> key;
        bool enabled;
    };
    const Case cases[] = {
        {"https://brimlet.app/appcast.xml", key32, true},
        {"  https://brimlet.app/appcast.xml\n", "  " + key32 + "\n", true},
        {"HTTPS://brimlet.app/feed", key32, true},
        {"http://brimlet.app/feed", key32, false},
        {"https:///feed", key32, false},
        {"https:feed", key32, false},
        {"https://bad host/feed", key32, false},
        {std::nullopt, key32, false},
        {"https://brimlet.app/feed", std::nullopt, false},
        {"https://brimlet.app/feed", key31, false},
        {"https://brimlet.app/feed", key33, false},
        {"https://brimlet.app/feed", key32.substr(0, 20) + "\n" + key32.substr(20), false},
        {"https://brimlet.app/feed", " " + std::string(UpdaterConfig::placeholderKey) + " ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feed.value_or("<none>") + " / " + c.key.value_or("<none>"));
        EXPECT_EQ(UpdaterConfig::isEnabled(c.feed, c.key), c.enabled);
    }
    EXPECT_EQ(UpdaterConfig::feedURL(" https://brimlet.app/x \n"), "https://brimlet.app/x");
    EXPECT_EQ(UpdaterConfig::placeholderKey.size(), 31u);
}

TEST(WhatsNew, versionsCompareByWholeNumberPieces)
{
    // Compared as numbers, 2 is less than 10; compared as text, 1.2 would come out newer than
    // 1.10.
    EXPECT_TRUE(WhatsNew::isOlder("1.2", "1.10"));
    // Missing pieces count as zero, so 1.2 and 1.2.0 are equal and neither is older, whichever
    // comes first.
    EXPECT_FALSE(WhatsNew::isOlder("1.2", "1.2.0"));
    EXPECT_FALSE(WhatsNew::isOlder("1.2.0", "1.2"));
    // A piece that is not a number must still compare: dev ranks below 0.1, while 0-beta is not
    // below 0.
    EXPECT_TRUE(WhatsNew::isOlder("dev", "0.1"));
    EXPECT_FALSE(WhatsNew::isOlder("0-beta", "0"));
    EXPECT_TRUE(WhatsNew::isOlder("1..2", "1.3"));
    // Signs are read as part of the number, so -1 is below +0.
    EXPECT_TRUE(WhatsNew::isOlder("-1", "+0"));
    // Too large for a 64-bit integer. The overflow must not wrap round to a negative piece, which
    // would make this version look older than 0.
    EXPECT_FALSE(WhatsNew::isOlder("99999999999999999999", "0"));
}

TEST(WhatsNew, theNewestUnseenReleaseThatIsNotNewerThanTheRunningVersion)
{
    const auto& releases = WhatsNew::releases();
    // The built-in list is pinned to one release with five items, so adding a release or an item
    // means updating these numbers and the joined title line tested further down.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].version, "0.1.0");
    EXPECT_EQ(releases[0].items.size(), 5u);
    // The table runs against its own list, which keeps the cases independent of the built-in
    // releases.
    const std::vector<WhatsNewRelease> list = {{"0.1.0", {}}, {"0.2.0", {}}, {"0.3.0", {}}};
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        const char* current;
        bool isNewInstall;
        std::optional<std::string> shown;
    };
    // The release shown is the newest one that is not above the running version and is above the
    // stored one. From 0.1.0 to 0.3.0 only 0.3.0 is shown and 0.2.0 is passed over. With 0.2
    // running, 0.2.0 qualifies because the two are equal by pieces. A missing stored version means
    // nothing to show on a new install, but the current release on an update.
    const Case cases[] = {
        {"new install", std::nullopt, "0.2.0", true, std::nullopt},
        {"update without a stored version", std::nullopt, "0.2.0", false, "0.2.0"},
        {"seen the running version", "0.2.0", "0.2.0", false, std::nullopt},
        {"one release behind", "0.1.0", "0.3.0", false, "0.3.0"},
        {"equal by pieces", "0.0.9", "0.2", false, "0.2.0"},
        {"older than every release", "0.0.1", "0.0.5", false, std::nullopt},
        {"downgrade", "0.3.0", "0.2.0", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto release = WhatsNew::pending(c.stored, c.current, c.isNewInstall, list);
        EXPECT_EQ(release ? std::optional<std::string>(release->version) : std::nullopt, c.shown);
    }

    // Closing dismisses the notes only after the island has been open once, so the first close
    // returns false. Opening returns true just the first time, and that is remembered until the
    // close. The calls must stay in this order.
    WhatsNewExposure exposure;
    EXPECT_FALSE(exposure.islandClosedShouldDismiss());
    EXPECT_TRUE(exposure.islandOpened());
    EXPECT_FALSE(exposure.islandOpened());
    EXPECT_TRUE(exposure.islandClosedShouldDismiss());
}

TEST(WhatsNew, theCardLineJoinsTheTitlesAndLeavesTheDetailsOut)
{
    EXPECT_EQ(WhatsNew::titleLine(WhatsNew::releases()[0]),
              "Notas e cronômetro · Codex ao lado do Claude Code · Código e GitHub · Reunião e atalhos · "
              "Bateria de acessórios");
    EXPECT_EQ(WhatsNew::titleLine({"0.2.0", {{"sparkles", "Uma", "detalhe"}}}), "Uma");
    // No items give an empty line, without a stray separator.
    EXPECT_EQ(WhatsNew::titleLine({"0.2.0", {}}), "");
}

TEST(FirstOpenState, anUnknownStoredStatusIsDismissed)
{
    EXPECT_EQ(FirstOpenState::fromStored("pending").status, FirstOpenState::Status::pending);
    EXPECT_EQ(FirstOpenState::fromStored("completed").status, FirstOpenState::Status::completed);
    // The match is exact, capitals included. A missing or unknown value counts as dismissed, so a
    // damaged setting does not bring the card back.
    EXPECT_EQ(FirstOpenState::fromStored("Pending").status, FirstOpenState::Status::dismissed);
    EXPECT_EQ(FirstOpenState::fromStored(std::nullopt).status, FirstOpenState::Status::dismissed);
}

TEST(Support, onlyARealHostGivesAnAddress)
{
    struct Case {
        const char* host;
        bool real;
    };
    // The reserved endings are compared as whole labels, without regard to case and after a final
    // dot is dropped. That is why app.localhost. is refused while examples.org, which merely
    // starts like a reserved name, is accepted.
    const Case cases[] = {
        {"brimlet.app", true},      {"cafe.brimlet.app.", true},     {"", false},
        {"brimlet.example", false}, {"cafe.brimlet.EXAMPLE", false}, {"example", false},
        {"brimlet.test", false},    {"brimlet.invalid", false},      {"localhost", false},
        {"app.localhost.", false},  {"examples.org", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Support::isRealHost(c.host), c.real) << c.host;
    // The placeholders a build comes with give no address; a real host gives https ones.
    EXPECT_EQ(Support::coffeeHandle, "brimlet");
    // Whether there is an address depends on the host the build was given, so its form is checked
    // only when one exists.
    if (const auto coffee = Support::coffeeURL()) {
        EXPECT_TRUE(coffee->starts_with("https://") && coffee->ends_with("/brimlet")) << *coffee;
    }
    const auto website = Support::websiteDomain();
    // The source and issue addresses are present exactly when the website is.
    EXPECT_EQ(Support::sourceURL().has_value(), website.has_value());
    EXPECT_EQ(Support::issuesURL().has_value(), website.has_value());
    if (website) EXPECT_TRUE(Support::issuesURL()->starts_with("https://" + *website + "/"));
}

TEST(EventAccess, onlyNotDeterminedAndFullAccessAreTold)
{
    using A = EventAccess;
    using Step = EventAccesses::Step;
    struct Case {
        int status;
        A access;
        Step allow;
    };
    // Only 0 and 3 have a meaning of their own. Other statuses, negative or unknown, count as
    // denied and lead to the settings.
    const Case cases[] = {
        {0, A::notDetermined, Step::ask},    {3, A::granted, Step::none},        {1, A::denied, Step::openSettings},
        {2, A::denied, Step::openSettings},  {4, A::denied, Step::openSettings}, {7, A::denied, Step::openSettings},
        {-1, A::denied, Step::openSettings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(EventAccesses::fromStatus(c.status), c.access);
        EXPECT_EQ(EventAccesses::allowStep(c.status), c.allow);
    }
    // The answer to the request matters only while the status is still 0; any other status decides
    // alone. So a yes with status 2 is denied, and a no with status 3 is granted.
    EXPECT_EQ(EventAccesses::afterRequest(true, 0), A::granted);
    EXPECT_EQ(EventAccesses::afterRequest(false, 0), A::notDetermined);
    EXPECT_EQ(EventAccesses::afterRequest(true, 2), A::denied) << "the status wins over the answer";
    EXPECT_EQ(EventAccesses::afterRequest(false, 3), A::granted);
    // A no with the status still at 0 means that asking settled nothing, and only then are the
    // settings opened.
    EXPECT_EQ(EventAccesses::afterAsk(false, 0), Step::openSettings);
    EXPECT_EQ(EventAccesses::afterAsk(true, 0), Step::none);
    EXPECT_EQ(EventAccesses::afterAsk(false, 2), Step::none) << "a refusal in the prompt opens no settings";
}

TEST(PrivacyPane, exactAnchorsAndBothAddressForms)
{
    EXPECT_EQ(PrivacyPanes::fromRawValue("Privacy_Calendars"), PrivacyPane::calendars);
    EXPECT_EQ(PrivacyPanes::fromRawValue("Privacy_Reminders"), PrivacyPane::reminders);
    EXPECT_EQ(PrivacyPanes::fromRawValue("privacy_calendars"), std::nullopt);
    EXPECT_EQ(PrivacyPanes::fromRawValue(""), std::nullopt);
    // Both address forms end in the same anchor, taken from the raw value, and differ only in the
    // part before the question mark.
    EXPECT_EQ(PrivacyPanes::url(PrivacyPane::calendars),
              "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Calendars");
    EXPECT_EQ(PrivacyPanes::legacyURL(PrivacyPane::reminders),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Reminders");
}

TEST(FocusNotice, aThreeSecondDeviceNoticeThatTheNextOneReplaces)
{
    const Date t{1'700'000'000};
    const ActivityItem on = FocusNotice::activity(true, std::nullopt, t);
    EXPECT_EQ(on.id, "focus");
    EXPECT_EQ(on.kind, ActivityKind::device);
    EXPECT_EQ(on.title, "Foco");
    EXPECT_EQ(on.detail, "Ligado");
    EXPECT_EQ(on.symbol, "moon.fill");
    EXPECT_EQ(on.tone, ActivityTone::neutral);
    // The end time is counted from the moment passed in, not from the clock, so the test can name
    // it exactly.
    EXPECT_EQ(on.expires, t + 3);
    EXPECT_FALSE(on.wide);
    EXPECT_EQ(on.progress, std::nullopt);
    EXPECT_EQ(on.card, std::nullopt);
    EXPECT_FALSE(on.vice);
    // A fresh notice carries sequence 0, before a queue has seen it.
    EXPECT_EQ(on.sequence, 0);

    const ActivityItem off = FocusNotice::activity(false, "Trabalho", t);
    EXPECT_EQ(off.title, "Trabalho");
    EXPECT_EQ(off.detail, "Desligado");
    EXPECT_EQ(off.symbol, "moon");

    ActivityQueue queue;
    // An unrelated item goes in first, so a queue that simply cleared itself would not pass as one
    // that replaces.
    queue.upsert(ActivityItem("other", ActivityKind::media, "x"));
    queue.upsert(on);
    // The size is taken between the two focus notices. If it stays the same after the second, that
    // notice took the place of the first instead of joining it.
    const auto position = queue.items().size();
    queue.upsert(off);
    ASSERT_EQ(queue.items().size(), position);
    EXPECT_EQ(queue.items().back().title, "Trabalho");
}

TEST(SettingsPreview, fitsWidthAndHeightWithoutEnlarging)
{
    EXPECT_EQ(SettingsPreview::maxHeight, 190);
    struct Case {
        const char* name;
        Size content;
        double width;
        double height;
        double scale;
    };
    // The scale is the smallest of 1, width over content width and height over content height. For
    // 760 by 240 in 380 by 190 that is 380 / 760 = 0.5, since 190 / 240 is about 0.79. A zero or
    // negative measure gives 0 instead of a division by zero or a mirrored size.
    const Case cases[] = {
        {"width bound", {760, 240}, 380, 190, 0.5},  {"height bound", {760, 380}, 760, 190, 0.5},
        {"never enlarged", {300, 100}, 600, 190, 1}, {"no content height", {300, 0}, 600, 190, 0},
        {"no width", {300, 100}, 0, 190, 0},         {"negative height", {300, 100}, 600, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(SettingsPreview::scale(c.content, c.width, c.height), c.scale);
        // Exact comparison works because 0, 0.5 and 1 have exact binary forms.
        EXPECT_EQ(SettingsPreview::scaledSize(c.content, c.width, c.height),
                  (Size{c.content.width * c.scale, c.content.height * c.scale}));
    }
    for (const char* shown : {"now", "tabs", "appearance"}) EXPECT_TRUE(SettingsPreview::isShown(shown)) << shown;
    // Names are matched whole: a capital letter or a trailing blank is enough to hide the preview.
    for (const char* hidden : {"general", "agents", "Now", "", "tabs "}) {
        EXPECT_FALSE(SettingsPreview::isShown(hidden)) << hidden;
    }
}
