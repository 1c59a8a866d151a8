#include "Skerrow/Island/FirstOpenChecklist.h"
#include "Skerrow/Island/IslandPages.h"
#include "Skerrow/Platform/PermissionGate.h"

#include "tests/Skerrow/Shell/LayoutFitTest.h"
#include "tests/support/LayoutFaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace skerrow;
using test::keepShot;
using test::LayoutFitTest;
using test::opaque;

namespace {

/// A new user's app, whose island opens on the first-open checklist: no cards arranged, no folders chosen.
class NewUserLayoutFitTest : public LayoutFitTest {
protected:
    void SetUp() override
    {
        displayOptions.setReduceMotion(true);
        LaunchedApp::SetUp();
    }
    bool newUser() const override { return true; }
};

/// A new user in a Wayland session whose desktop takes no keys from the program: the checklist's header tells
/// them so.
class KeylessSessionLayoutFitTest : public NewUserLayoutFitTest {
protected:
    void configure(ServiceGraph::Context& context) override
    {
        context.keys = DesktopKeys{.session = {.wayland = true, .desktop = DesktopSession::Desktop::sway},
                                   .route = HotkeyRoute::none,
                                   .grabs = std::make_shared<NoKeyGrabs>()};
    }
};

}  // namespace

// The checklist in each island size, alone, while a permission is asked from it, and after the music row was
// switched on with no player running, in both colour schemes (the island keeps its own in both): its texts fit,
// every row inside the card and no caption cut, what the music row says then among them, and the waiting pill lies
// over none of its switches.
TEST_F(NewUserLayoutFitTest, theFirstOpenChecklistFitsInEveryIslandSize)
{
    ASSERT_TRUE(test::waitUntil([&] { return model().firstOpenStatus() == "pending"; }));
    enum class State { plain, asking, noPlayer };
    std::function<void()> answered;
    QStringList faults;
    // The note stays until the music is asked for again: its state comes last.
    for (const State state : {State::plain, State::asking, State::noPlayer}) {
        for (const bool light : {false, true}) {
            for (const IslandSize size : {IslandSize::normal, IslandSize::large, IslandSize::half}) {
                setLook(light, size);
                const std::string sizeName(IslandSizes::rawValue(size));
                open();
                FirstOpenChecklist* checklist = model().pages()->firstOpen();
                ASSERT_TRUE(checklist);
                if (state == State::asking) {
                    static_cast<PermissionGate&>(model()).awaitPermission(
                        [&](std::function<void()> finished) { answered = std::move(finished); });
                }
                if (state == State::noPlayer) checklist->flip(QStringLiteral("music"), true);
                QQuickItem* island = nullptr;
                ASSERT_TRUE(test::waitUntil([&] {
                    island = item(QStringLiteral("drawnIsland"));
                    QQuickItem* open = island ? item(island, QStringLiteral("openIsland")) : nullptr;
                    QQuickItem* card = open ? item(open, QStringLiteral("firstOpenCard")) : nullptr;
                    QQuickItem* body = item(QStringLiteral("islandBody"));
                    QQuickItem* pill = body ? item(body, QStringLiteral("permissionPill")) : nullptr;
                    QQuickItem* music = card ? item(card, QStringLiteral("firstOpenRow_music")) : nullptr;
                    QQuickItem* caption = music ? item(music, QStringLiteral("caption")) : nullptr;
                    return model().expanded() && model().contentVisible() && (state != State::asking || answered) &&
                           card && opaque(item(card, QStringLiteral("firstOpenRow_timer"))) &&
                           std::abs(open->width() - model().openSize().width()) < 0.5 && pill &&
                           pill->opacity() == (state == State::asking ? 1 : 0) && caption &&
                           caption->property("text") == (state == State::noPlayer ? "Abra um player e toque de novo."
                                                                                  : "Faixa tocando e controles") &&
                           !QQuickTest::qIsPolishScheduled(&panel());
                })) << sizeName
                    << int(state);
                const std::string name = sizeName + (state == State::asking     ? "-asking"
                                                     : state == State::noPlayer ? "-noplayer"
                                                                                : "");
                const QString where = QString::fromStdString(name + (light ? " light: " : " dark: "));
                keepShot(panel(), QString::fromStdString("checklist-" + name + (light ? "-light" : "")));
                for (const QString& fault : test::layoutFaults(island)) faults << where + fault;
                QQuickItem* card = item(island, QStringLiteral("firstOpenCard"));
                for (const QString& fault : test::layoutFaults(card)) faults << where + "card: " + fault;
                for (const QVariant& row : checklist->rows()) {
                    const QString name = QStringLiteral("firstOpenRow_") + row.toMap().value("item").toString();
                    QQuickItem* caption = item(item(card, name), QStringLiteral("caption"));
                    if (caption->property("truncated").toBool())
                        faults << where + name + " cuts its caption \"" + caption->property("text").toString() + '"';
                }
                if (state == State::asking) {
                    std::exchange(answered, nullptr)();
                    ASSERT_TRUE(test::waitUntil([&] { return !model().awaitingPermission(); }));
                }
            }
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

// The header says in words that fit, at every island size, that the keys do not reach the program; the whole
// sentence is what a screen reader hears.
TEST_F(KeylessSessionLayoutFitTest, theKeysNoteFitsTheChecklistsHeaderInEveryIslandSize)
{
    ASSERT_TRUE(test::waitUntil([&] { return model().firstOpenStatus() == "pending"; }));
    QStringList faults;
    for (const IslandSize size : {IslandSize::normal, IslandSize::large, IslandSize::half}) {
        setLook(false, size);
        const QString where = QString::fromStdString(std::string(IslandSizes::rawValue(size)) + ": ");
        open();
        QQuickItem* note = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            QQuickItem* island = item(QStringLiteral("drawnIsland"));
            QQuickItem* card = island ? item(island, QStringLiteral("firstOpenCard")) : nullptr;
            note = card ? item(card, QStringLiteral("firstOpenKeysNote")) : nullptr;
            return model().expanded() && model().contentVisible() && opaque(note) &&
                   std::abs(item(island, QStringLiteral("openIsland"))->width() - model().openSize().width()) < 0.5 &&
                   !QQuickTest::qIsPolishScheduled(&panel());
        })) << where.toStdString();
        keepShot(panel(), "checklist-keyless-" + where.chopped(2));
        EXPECT_EQ(note->property("text"), "Atalhos não chegam ao Brimlet");
        // A cut sentence elsewhere may end in an ellipsis; this one is all the user sees of the keys.
        if (note->property("truncated").toBool()) faults << where + "the keys note is cut";
        for (const QString& fault : test::layoutFaults(item(QStringLiteral("firstOpenCard")))) faults << where + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
