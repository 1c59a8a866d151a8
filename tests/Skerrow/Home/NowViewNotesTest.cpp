/*
 * Checks that a notes board card showing its recovery notice stays readable at each size the grid
 * can give it. The fixture writes a backup file, builds the board model over it, and hands that
 * model to a Home model which the QML reaches by a context name. The test loads the board once;
 * then, for each page, span and mode, it stores a new grid, shows the page, waits for the card to
 * reach its size and compares the rectangles of its visible parts. The models and preferences are
 * shared by all rounds, so each round starts from what the last one left.
 */
#include "Skerrow/Features/Notes/NotesBoardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "SkerrowKit/Features/Notes/NotesCodec.h"
#include "SkerrowKit/Support/UserFolders.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/Skerrow/Home/HomePages.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PreferenceFollow.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The notes board card in the real Home grid, over a board read back from its safety copy.
class NowViewNotesTest : public testing::Test {
protected:
    NowViewNotesTest()
    {
        // Set before any page is shown. The layouts this test stores are then taken as the user's
        // own arrangement, not as the default one.
        prefs().set("homeCustomized", true);
        harness.engine().rootContext()->setContextProperty("testHome", &home);
        home.setCards({.notesBoard = &board});
    }

    Preferences& prefs() { return harness.preferences(); }

    void shot(const std::string& name) { harness.shot(QString::fromStdString(name)); }

    TempHome temp;
    ManualScheduler scheduler;
    // An initializer with a side effect: members are built in the order they are declared, so the
    // backup is on disk before `board` below is given its store. Just the `.bak` file is written
    // here, with no main notes file beside it, which is why the later load ends in the recovery
    // notice. The value is true in any case and carries no information.
    bool written = [this] {
        std::filesystem::create_directories(temp.dataFolder());
        writeFile(temp.dataFolder() / "notes.json.bak",
                  NotesCodec::encode(
                      NotesBoard(NotesMode::todos, "",
                                 {{"9B2F3C1E-5A4D-4E6B-8C7A-1D2E3F4A5B6C", "Comprar pão para o café da manhã", false},
                                  {"0C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E4F", "Ligar para a escola", false}})));
        return true;
    }();
    // The callbacks do nothing, since the test neither copies, picks a file, types nor closes. The
    // store's clock is fixed, while the scheduler is the one shared with Home.
    NotesBoardModel board{
        {.store = NotesStore::inDataFolder(UserFolders::fromEnvironment(), [] { return Date{1.7e9}; }),
         .scheduler = scheduler,
         .copy = [](const QString&) {},
         .chooseFile = [](const std::string&, std::function<void(std::optional<std::string>)>) {},
         .requestKeyboard = [](bool) {},
         .close = [] {}}};
    MemoryPreferences preferences;
    // The clock is a fixed base plus the scheduler's own time, so it stands still unless the
    // scheduler is advanced.
    HomeModel home{preferences, scheduler, [this] { return Date{1.7e9 + scheduler.now()}; }};
    PreferenceFollow follow{preferences, HomeModel::preferenceKeys, [this] { home.preferencesChanged(); }};
    // The view goes before the models it shows.
    DesignHarness harness{&preferences};
};

}  // namespace

// At every size the grid gives the board, in both modes, the notice of the safety copy stands clear of the rest:
// in a compact card, under 150 points high, it takes the place of the one to-do row; nothing is drawn over anything
// else, nor outside the card.
TEST_F(NowViewNotesTest, theNoticeStandsClearOfTheListAndTheNoteAtEverySize)
{
    // Loading comes first because the notice is its result. It is asserted before the loops:
    // without a notice, the rounds below would measure an ordinary card.
    board.loadIfNeeded();
    ASSERT_EQ(board.notice(), "Recuperado da cópia de segurança");
    for (const HomePage& island : homePages()) {
        for (int rows = 1; rows <= island.rows(); ++rows) {
            for (int columns = 2; columns <= island.columns(); ++columns) {
                for (const char* mode : {"todos", "note"}) {
                    const std::string where = std::string(island.name) + "-" + std::to_string(columns) + "x" +
                                              std::to_string(rows) + "-" + mode;
                    SCOPED_TRACE(where);
                    board.setMode(QString::fromLatin1(mode));
                    // Another card takes the rest of the page: a card alone widens into empty columns.
                    std::vector<std::string> cards{"board " + std::to_string(columns) + "x" + std::to_string(rows) +
                                                   "@0,0"};
                    // The second card fills the remaining columns at full height. With a board of
                    // 2 columns on a page of 6 by 2, it is `agents 4x2@2,0`. When the board takes
                    // the full width there is no column left, and an entry of zero columns would
                    // be meaningless.
                    if (columns < island.columns())
                        cards.push_back("agents " + std::to_string(island.columns() - columns) + "x" +
                                        std::to_string(island.rows()) + "@" + std::to_string(columns) + ",0");
                    placeCards(prefs(), cards);
                    QQuickItem* root = harness.show(nowViewQml(island.size), int(island.page.width),
                                                    int(island.page.height));
                    ASSERT_TRUE(root);
                    const Size size = island.card(columns, rows);
                    QQuickItem* card = nullptr;
                    // The page needs some turns of the event loop to lay out. The slot's size is
                    // compared with the expected one to within half a point, so the parts are not
                    // measured while the card still has an earlier size. `card` is tested first,
                    // since it is looked up inside the slot.
                    ASSERT_TRUE(waitUntil([&] {
                        QQuickItem* slot = findDrawn(root, "homeCard_board");
                        card = findDrawn(slot, "notesBoardCard");
                        return card && std::abs(slot->width() - size.width) < 0.5 &&
                               std::abs(slot->height() - size.height) < 0.5;
                    })) << "a card "
                        << size.width << " by " << size.height;
                    harness.grab();
                    const bool compact = size.height < 150;

                    std::vector<std::pair<std::string, QRectF>> parts;
                    for (const char* name :
                         {"notice", "todoDraft", "compactTodo", "todoList", "noteEditor", "openCount", "todoMode"}) {
                        QQuickItem* part = findDrawn(card, QString::fromLatin1(name));
                        // Parts that are absent, hidden or without area are left out, so `parts`
                        // holds what can be seen in this round. That makes it usable both for the
                        // presence checks and for the overlap checks.
                        if (!part || !part->isVisible() || part->width() <= 0 || part->height() <= 0) continue;
                        // Mapped into the card's coordinates, so parts with different parents can
                        // be compared with one another and with the card's own bounds.
                        QRectF frame = part->mapRectToItem(card, QRectF(0, 0, part->width(), part->height()));
                        // A text's line, not the box it was given.
                        if (part->inherits("QQuickText"))
                            frame.setWidth(std::min(frame.width(), part->property("contentWidth").toDouble()));
                        parts.emplace_back(name, frame);
                    }
                    const auto drawn = [&](const std::string& name) {
                        return std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.first == name; });
                    };
                    EXPECT_TRUE(drawn("notice"));
                    if (std::string(mode) == "todos") {
                        EXPECT_TRUE(drawn("todoDraft"));
                        // Compact, the notice takes the one row's place.
                        EXPECT_EQ(drawn("compactTodo"), false);
                        // The list is expected exactly when the card is not compact, so a list
                        // squeezed into a low card fails just as a missing one in a tall card
                        // does.
                        EXPECT_EQ(drawn("todoList"), !compact);
                    }
                    for (std::size_t i = 0; i < parts.size(); ++i) {
                        const QRectF& a = parts[i].second;
                        EXPECT_TRUE(QRectF(0, 0, card->width(), card->height()).contains(a))
                            << parts[i].first << " leaves the card";
                        // Starting at i + 1 compares each pair once and no part with itself: 4
                        // parts give 6 comparisons. Rectangles that merely share an edge do not
                        // intersect, so parts may touch.
                        for (std::size_t j = i + 1; j < parts.size(); ++j)
                            EXPECT_FALSE(a.intersects(parts[j].second)) << parts[i].first << " over " << parts[j].first;
                    }
                    shot("notes-board-" + where);
                }
            }
        }
    }
}
