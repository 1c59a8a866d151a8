/*
 * Checks how global hotkeys and keys typed into the island act on the island model, on waiting
 * permission requests and on dictation. The hotkeys go through fake grabs that record what is held
 * and let a test press a combination. Requests mostly come in over the real hook socket, and their
 * answers are read back from it, while delays pass only when the manual scheduler is advanced.
 * Preferences are set before the model is built, or applied explicitly afterwards. To answer by
 * key, a test first brings the approval card into view and lets the arm delay pass.
 */
#include "Skerrow/Island/IslandKeys.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Island/TestIsland.h"

#include "tests/support/FakeKeyGrabs.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace skerrow;
using Held = std::set<std::string>;

namespace {

// Seconds to advance after opening until the island's content is visible. The table of timed steps
// also uses it as the moment the card appears after a first press.
constexpr double openingTime = 1.0;

// Returns the whole file as it is. A name that does not exist gives an empty string and no error
// here, so the failure would only show later, in ask().
std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(SKERROW_FIXTURES_DIR) + "/claude-code/events/PermissionRequest/" + name);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The command goes into the JSON without escaping, so it must not contain quotes or backslashes.
std::string bashRequest(const std::string& session, const std::string& command)
{
    return R"({"hook_event_name":"PermissionRequest","session_id":")" + session +
           R"(","cwd":"/tmp/proj","tool_name":"Bash","tool_input":{"command":")" + command + R"("}})";
}

class IslandKeysTest : public test::IslandGraphTest {
protected:
    test::TestIsland makeModel()
    {
        ServiceGraph::Context context = test::graphContext(preferences, notifications, scheduler);
        // Replaced before the graph is built, so that its hotkeys are taken on the fake grabs and
        // never on the real keyboard.
        context.keys.grabs = grabs;
        test::TestIsland model{std::make_unique<ServiceGraph>(std::move(context))};
        // The first hotkeys are grabbed from the preferences as they are at this point, so tests
        // store their combinations before calling makeModel().
        model.services().startServices();
        // Keeps each change of keyboard focus in order. The callback refers to the fixture, so the
        // model must not outlive it.
        model->onKeyboardFocus = [this](bool focus) { keyboard.push_back(focus); };
        return model;
    }

    /// A helper holding one request open on the hook socket, as brimlet-hook does.
    std::unique_ptr<test::RawSocket> ask(const test::TestIsland& model, const std::string& message)
    {
        // Counted beforehand, so that a test can hold several requests open and still wait for
        // exactly its new one.
        const std::size_t before = model.services().sessions().permissions().pendingPermissions().size();
        auto helper = std::make_unique<test::RawSocket>((home.dataFolder() / "hook.sock").string());
        EXPECT_TRUE(helper->send(message));
        // Closes only the sending side: the message is complete, while the answer can still be
        // read from the same socket.
        helper->halfClose();
        // The socket is real and needs the event loop; advancing the manual scheduler would not
        // deliver the message.
        EXPECT_TRUE(test::waitUntil(
            [&] { return model.services().sessions().permissions().pendingPermissions().size() == before + 1; }));
        return helper;
    }

    /// The approval card comes on screen, as its view reports it.
    void cardOnScreen(const test::TestIsland& model) { model.services().approvalCard().setCardShown(&cardView, true); }

    /// Opens the island with the approval card in view, as the Home page and the card report it.
    void showApprovalCard(const test::TestIsland& model)
    {
        // The opening time passes before the card is reported, so it does not count towards the
        // time the request has been in view.
        model->intent().open();
        scheduler->advance(openingTime);
        ASSERT_TRUE(model->contentVisible());
        ASSERT_EQ(model->tab(), IslandTab::home);
        model->setNowShowing(NowCard::approval);
        cardOnScreen(model);
    }

    // Shared with the graph, so a test can look at the held combinations and press them while the
    // services use the same object.
    std::shared_ptr<test::FakeKeyGrabs> grabs = std::make_shared<test::FakeKeyGrabs>();
    std::vector<bool> keyboard;
    // Serves only as the identity of the view that reports the card as shown.
    QObject cardView;
};

}  // namespace

TEST_F(IslandKeysTest, approveAndDenyAreGrabbedOnlyWhileARequestWaitsAndTheAgentsModuleIsOn)
{
    // Dictation is held only once a combination is stored for it, while the one that toggles the
    // island is there by default.
    preferences.set("hotkey.dictate", "option+9");
    const auto model = makeModel();
    PendingPermission request;
    request.id = "r1";
    EXPECT_EQ(grabs->held, (Held{"control+option+49", "option+9"}));

    // The signal is emitted by hand, without a request in the service, so this covers only how the
    // grabs follow the signal.
    emit model.services().sessions().permissions().pendingPermissionsChanged({request});
    EXPECT_EQ(grabs->held, (Held{"control+option+49", "option+9", "option+16", "option+45"}));
    emit model.services().sessions().permissions().pendingPermissionsChanged({});
    EXPECT_EQ(grabs->held, (Held{"control+option+49", "option+9"}));

    // Switching the module off takes effect through applyPreferences(). The dictation key goes
    // with it, and a waiting request no longer brings back approve and deny.
    preferences.set("module.agents", false);
    model.services().applyPreferences();
    emit model.services().sessions().permissions().pendingPermissionsChanged({request});
    EXPECT_EQ(grabs->held, Held{"control+option+49"});
}

TEST_F(IslandKeysTest, theStoredCombinationsDecideAndTheEarlierActionKeepsAClash)
{
    // This is the default combination of approve, so the two clash as soon as a request waits. The
    // toggle keeps it, and approve is left without a key.
    preferences.set("hotkey.toggleIsland", "option+16");
    preferences.set("hotkey.tabTimer", "option+command+22");
    preferences.set("hotkey.deny", "");
    const auto model = makeModel();
    PendingPermission request;
    request.id = "r1";
    emit model.services().sessions().permissions().pendingPermissionsChanged({request});
    EXPECT_EQ(grabs->held, (Held{"option+16", "option+command+22"}));
    EXPECT_EQ(model.services().hotkeys().registered().at(HotkeyAction::toggleIsland).stored(), "option+16");

    // The clash is settled in what the press does as well: it opens the island instead of acting
    // on the request.
    grabs->press("option+16");
    EXPECT_TRUE(model->intent().expanded());
}

TEST_F(IslandKeysTest, aRecordingReleasesEveryHotkeyAndItsEndTakesTheNewOnes)
{
    const auto model = makeModel();
    // Drops the calls made while starting up, so that later checks see only what the recording
    // causes.
    grabs->takeCalls();
    emit notifications.hotkeyRecording(true);
    EXPECT_TRUE(grabs->held.empty());
    grabs->takeCalls();

    // Both a new combination and a waiting request would normally change the grabs. During a
    // recording they must make no call at all, or the combination being recorded could be caught
    // as a hotkey.
    preferences.set("hotkey.toggleIsland", "option+49");
    model.services().applyPreferences();
    PendingPermission request;
    request.id = "r1";
    emit model.services().sessions().permissions().pendingPermissionsChanged({request});
    EXPECT_TRUE(grabs->takeCalls().empty()) << "nothing is grabbed while a combination is recorded";

    // The request above existed only in the emitted signal, not in the service. Looking there
    // finds nothing waiting, so approve and deny stay released and only the new toggle is held.
    emit notifications.hotkeyRecording(false);
    EXPECT_EQ(grabs->held, Held{"option+49"}) << "the end looks at the requests that really wait";
}

TEST_F(IslandKeysTest, islandHotkeysOpenCloseAndHideItUnlessItIsConcealed)
{
    preferences.set("hotkey.hideIsland", "control+option+4");
    preferences.set("hotkey.tabTray", "option+command+19");
    preferences.set("hotkey.tabTimer", "option+command+22");
    preferences.set("hiddenTabs", "tray");
    const auto model = makeModel();
    int manualHides = 0;
    model->onToggleManualHide = [&] { ++manualHides; };

    grabs->press("control+option+49");
    EXPECT_TRUE(model->intent().expanded());
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    // A pin does not stop the toggle: the same key closes the island and takes the pin away.
    model->setPinned(true);
    grabs->press("control+option+49");
    EXPECT_FALSE(model->intent().expanded());
    EXPECT_FALSE(model->pinned());

    // A hidden tab's hotkey does nothing at all; a visible one opens the island on it.
    grabs->press("option+command+19");
    EXPECT_FALSE(model->intent().expanded());
    grabs->press("option+command+22");
    EXPECT_TRUE(model->intent().expanded());
    EXPECT_EQ(model->tab(), IslandTab::timer);
    model->intent().close();

    // While concealed, neither the toggle nor a visible tab's key may open the island, but the
    // hide key still has to get through to its callback.
    model->setConcealed(true);
    grabs->press("control+option+49");
    grabs->press("option+command+22");
    EXPECT_FALSE(model->intent().expanded());
    grabs->press("control+option+4");
    EXPECT_EQ(manualHides, 1);
}

TEST_F(IslandKeysTest, approveFirstShowsTheRequestAndAnswersItOnceItWasInViewLongEnough)
{
    const auto model = makeModel();
    const auto helper = ask(model, fixture("p_ask_empty.Bash.json"));

    // Closed: the press brings the request on screen and answers nothing.
    grabs->press("option+16");
    EXPECT_TRUE(model->intent().expanded());
    EXPECT_EQ(model->tab(), IslandTab::home);
    EXPECT_TRUE(keyboard.empty()) << "showing a request does not take the keyboard";
    EXPECT_TRUE(helper->stillOpen());

    scheduler->advance(openingTime);
    model->setNowShowing(NowCard::approval);
    cardOnScreen(model);
    // Just short of the 0.6 s arm delay, counted from the card coming into view and not from the
    // first press.
    scheduler->advance(0.59);
    grabs->press("option+16");
    EXPECT_TRUE(helper->stillOpen()) << "in view for less than 0.6 s";
    EXPECT_FALSE(model->nowShowing()) << "the press asked the Home page to show the request again";

    // Plays the part of the Home page, which would report the card again after the press cleared
    // what was showing.
    model->setNowShowing(NowCard::approval);
    // The early press did not answer, and the card has now been in view for 0.59 + 0.6 = 1.19 s,
    // so this press does.
    scheduler->advance(0.6);
    grabs->press("option+16");
    EXPECT_EQ(helper->readToEnd(), "allow");
}

TEST_F(IslandKeysTest, denyAnswersARequestTooLongToReadAtAGlanceWhichApproveOnlyShows)
{
    const auto model = makeModel();
    const auto helper = ask(model, bashRequest("s1", std::string(500, 'x')));
    showApprovalCard(model);
    // Well past the arm delay, so the length of the command is the only reason left for approve
    // not to answer.
    scheduler->advance(1);

    grabs->press("option+16");
    EXPECT_TRUE(helper->stillOpen());
    model->setNowShowing(NowCard::approval);
    scheduler->advance(1);
    // Denying does not require the command to be readable at a glance, so one press is enough.
    grabs->press("option+45");
    EXPECT_EQ(helper->readToEnd(), "deny");
}

TEST_F(IslandKeysTest, theNextRequestMustBeFirstForAWhileBeforeAPressAnswersIt)
{
    const auto model = makeModel();
    // The order matters: the request asked first is the one the keys answer first.
    const auto first = ask(model, bashRequest("s1", "ls"));
    const auto second = ask(model, bashRequest("s2", "pwd"));
    showApprovalCard(model);
    scheduler->advance(1);

    grabs->press("option+45");
    EXPECT_EQ(first->readToEnd(), "deny");
    // The answered request leaves the list through the event loop. The time in view of the second
    // must be counted only once it is the first.
    ASSERT_TRUE(
        test::waitUntil([&] { return model.services().sessions().permissions().pendingPermissions().size() == 1; }));
    scheduler->advance(0.3);
    grabs->press("option+45");
    EXPECT_TRUE(second->stillOpen()) << "the card has been in view for long, but this request only for 0.3 s";

    model->setNowShowing(NowCard::approval);
    // Together with the 0.3 s before, the second request has now been first for 0.9 s, so the
    // press may answer it.
    scheduler->advance(0.6);
    grabs->press("option+45");
    EXPECT_EQ(second->readToEnd(), "deny");
}

TEST_F(IslandKeysTest, theCardAndTheKeysArmOnceFromTheMomentTheCardShowedTheRequest)
{
    // Each row starts a request and runs its steps at their times; the arm delay is 0.6 s. The exact edge of the
    // delay is the record's own test.
    enum class Action { card, click, press };
    struct Step {
        // Seconds since the start of the row, not since the previous step, so the steps must be
        // listed in ascending order.
        double at;
        Action action;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool answered;
    } rows[] = {
        {"card shown, approve 0.59 s later", {{0, Action::card}, {0.59, Action::press}}, false},
        {"card shown, approve 0.61 s later", {{0, Action::card}, {0.61, Action::press}}, true},
        {"card shown, its Allow 0.59 s later", {{0, Action::card}, {0.59, Action::click}}, false},
        {"an early click, then approve 0.61 s after the card",
         {{0, Action::card}, {0.3, Action::click}, {0.61, Action::press}},
         true},
        {"an early press, then Allow 0.61 s after the card",
         {{0, Action::card}, {0.3, Action::press}, {0.61, Action::click}},
         true},
        {"the first press shows it, Allow 0.59 s after the card",
         {{0, Action::press}, {openingTime, Action::card}, {openingTime + 0.59, Action::click}},
         false},
        {"the first press shows it, Allow 0.61 s after the card",
         {{0, Action::press}, {openingTime, Action::card}, {openingTime + 0.61, Action::click}},
         true},
        {"the first press shows it, a second 0.61 s after the card",
         {{0, Action::press}, {openingTime, Action::card}, {openingTime + 0.61, Action::press}},
         true},
    };
    // Each row gets a new model and a new request, so no arming or showing carries over from the
    // row before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto model = makeModel();
        const auto helper = ask(model, fixture("p_ask_empty.Bash.json"));
        ApprovalCardModel& card = model.services().approvalCard();
        double elapsed = 0;
        for (const Step& step : row.steps) {
            // Advances by the difference only: steps at 0, 0.3 and 0.61 advance the clock by 0,
            // 0.3 and 0.31 s.
            scheduler->advance(step.at - elapsed);
            elapsed = step.at;
            switch (step.action) {
            case Action::card:
                // Opening comes with the card, since rows that start with it find the island
                // closed. Where a press came first, the island is already open.
                model->intent().open();
                model->setNowShowing(NowCard::approval);
                cardOnScreen(model);
                break;
            // The card's own button answers by request id without passing through the hotkeys,
            // which shows that both ways share one arm delay.
            case Action::click: card.answer(card.requestID(), ApprovalCardModel::Allow); break;
            case Action::press: grabs->press("option+16"); break;
            }
        }
        if (row.answered) {
            EXPECT_EQ(helper->readToEnd(), "allow");
        } else {
            // Both sides are checked: the card does not offer an answer yet, and the helper is
            // still waiting for one.
            EXPECT_FALSE(card.armed());
            EXPECT_TRUE(helper->stillOpen());
        }
    }
}

TEST_F(IslandKeysTest, aDictationNobodyTakesShowsTheWarningForFiveSeconds)
{
    preferences.set("hotkey.dictate", "option+9");
    const auto model = makeModel();
    DictationHandshake& dictation = model.services().islandKeys().dictation();
    int requested = 0;
    QObject::connect(&notifications, &AppNotifications::dictateRequested, [&] { ++requested; });

    grabs->press("option+9");
    EXPECT_EQ(requested, 1);
    EXPECT_EQ(model->tab(), IslandTab::sessions);
    ASSERT_FALSE(keyboard.empty());
    EXPECT_TRUE(keyboard.back()) << "the message field gets the keyboard";
    // The warning comes 0.6 s after the press, leaving a message field that long to take the
    // request. It then stays for 5 s, so it is gone 5.6 s after the press.
    scheduler->advance(0.59);
    EXPECT_TRUE(dictation.warning().isEmpty());
    scheduler->advance(0.01);
    EXPECT_EQ(dictation.warning().toStdString(),
              "Não dá para ouvir agora: a aba Agentes precisa de uma sessão ativa com o Claude Code conectado.");
    scheduler->advance(4.99);
    EXPECT_FALSE(dictation.warning().isEmpty());
    scheduler->advance(0.01);
    EXPECT_TRUE(dictation.warning().isEmpty());

    // A message field that takes the request leaves no warning; a request is taken once.
    bool taken = false;
    // The connection is direct, so the request is already taken by the time the press returns.
    QObject::connect(&dictation, &DictationHandshake::requested, [&] { taken = dictation.take(); });
    grabs->press("option+9");
    EXPECT_TRUE(taken);
    EXPECT_FALSE(dictation.take());
    scheduler->advance(1);
    EXPECT_TRUE(dictation.warning().isEmpty());

    // One that comes into view too late finds it gone.
    QObject::disconnect(&dictation, &DictationHandshake::requested, nullptr, nullptr);
    grabs->press("option+9");
    scheduler->advance(2.01);
    EXPECT_FALSE(dictation.take());

    // Three presses came before this one and each raised the count, so a total of 3 means the
    // concealed island asked for no dictation.
    model->setConcealed(true);
    grabs->press("option+9");
    EXPECT_EQ(requested, 3);
}

TEST_F(IslandKeysTest, keysTypedIntoTheIslandStepThroughTheVisibleTabs)
{
    preferences.set("hiddenTabs", "clipboard,sessions,usage");
    const auto model = makeModel();
    IslandKeys& typed = model.services().islandKeys();
    const std::vector<IslandTab> visible = model->tabLayout().visible();
    // The table below indexes the visible tabs, so a wrong number has to stop the test here.
    ASSERT_EQ(visible.size(), 4u);
    int preferencesOpened = 0;
    model->openPreferences = [&] { ++preferencesOpened; };
    model->intent().open();
    scheduler->advance(openingTime);

    struct Key {
        int code;
        bool command;
        // The return value expected from keyPressed(): true means the island took the key, false
        // leaves it to whatever has the focus.
        bool used;
        IslandTab tab;
    };
    // The rows build on each other: each starts on the tab where the one before ended, beginning
    // with the first visible tab. Numbers count visible tabs only, so hidden ones leave no gaps.
    const std::vector<Key> keys{
        {124, false, true, visible[1]},  // right
        {124, true, true, visible[2]},  {19, true, true, visible[1]},  // Command-2
        {25, true, true, visible[1]},  // Command-9: no ninth tab, used all the same
        {19, false, false, visible[1]},  // a digit alone is typed, not taken
        {123, false, true, visible[0]},  // left
        {123, false, true, visible[0]},  // no wrap-around
        {0, true, false, visible[0]},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(typed.keyPressed(keys[i].code, keys[i].command), keys[i].used) << "key " << i;
        EXPECT_EQ(model->tab(), keys[i].tab) << "key " << i;
    }
    // Only with Command does this key open the preferences; alone it is left for typing, as the
    // digit was above.
    EXPECT_TRUE(typed.keyPressed(43, true));
    EXPECT_EQ(preferencesOpened, 1);
    EXPECT_FALSE(typed.keyPressed(43, false));

    // Escape first leaves the Home edit mode, then closes the island.
    model->setEditingHome(true);
    // Both presses report the key as used, but the first must not close the island as well, so a
    // single Escape never does two things.
    EXPECT_TRUE(typed.keyPressed(53, false));
    EXPECT_FALSE(model->editingHome());
    EXPECT_TRUE(model->intent().expanded());
    EXPECT_TRUE(typed.keyPressed(53, false));
    EXPECT_FALSE(model->intent().expanded());
}
