/*
 * Checks the notes board and the JSON form it is stored in. The board tests cover what addTodo and
 * setNote accept, how items are found by id and how the board becomes Markdown. The codec tests
 * send boards through encode and decode, and feed decode hand-written JSON to fix which shapes
 * count as a board. Limits apply when text is added or read, while a list that is already too long
 * keeps its items.
 */
#include "SkerrowKit/Features/Notes/NotesBoard.h"
#include "SkerrowKit/Features/Notes/NotesCodec.h"

#include "SkerrowKit/Support/TextUnits.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

std::string repeated(std::string_view piece, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

TEST(NotesBoardTest, AddTodoJoinsPastedLinesTrimsAndRefusesBlankText)
{
    struct Case {
        std::string typed;
        std::optional<std::string> added;
    };
    // A CRLF pair or a run of line breaks becomes one space, and so do U+2028, U+0085 and the
    // vertical tab. Text that is blank after trimming has no value here, meaning addTodo must
    // return false and leave the list empty.
    const std::vector<Case> cases = {
        {"comprar pão", "comprar pão"},        {"a\r\nb\nc", "a b c"},       {"a\n\nb", "a b"},  {"  \t x \t ", "x"},
        {"a\u2028b\u0085c\u000Bd", "a b c d"}, {" \n \r\n\t", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        NotesBoard board;
        EXPECT_EQ(board.addTodo(c.typed), c.added.has_value()) << c.typed;
        if (!c.added) {
            EXPECT_TRUE(board.todos.empty());
            continue;
        }
        ASSERT_EQ(board.todos.size(), 1u);
        EXPECT_EQ(board.todos[0].text, *c.added);
        EXPECT_FALSE(board.todos[0].done);
        EXPECT_TRUE(NotesCodec::isUUID(board.todos[0].id));
    }
}

TEST(NotesBoardTest, LimitsCountCharactersAndNeverSplitOne)
{
    NotesBoard board;
    ASSERT_TRUE(board.addTodo(repeated("x", 250)));
    EXPECT_EQ(board.todos[0].text, repeated("x", 200));

    // A family emoji is one character of many code units: the note keeps whole ones only.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // Each family is five code points and 18 UTF-8 bytes, so a limit on bytes or code points would
    // cut far sooner than 20000 families.
    board.setNote(repeated(family, 20005));
    EXPECT_EQ(TextUnits::characterCount(board.note), NotesBoard::maxNoteLength);
    EXPECT_EQ(board.note, repeated(family, 20000));
}

TEST(NotesBoardTest, TheListTakesNoItemPastTwoHundredButKeepsALongerOne)
{
    NotesBoard board;
    for (int i = 0; i < 199; ++i) ASSERT_TRUE(board.addTodo("item"));
    EXPECT_TRUE(board.addTodo("o ducentésimo"));
    EXPECT_FALSE(board.addTodo("um a mais"));
    EXPECT_EQ(board.todos.size(), 200u);

    // The constructor takes 300 items as they are, so an oversized list loses nothing; the limit
    // of 200 just stops further additions.
    NotesBoard read(NotesMode::todos, "", std::vector<TodoItem>(300, TodoItem{"A", "t", false}));
    EXPECT_EQ(read.todos.size(), 300u);
    EXPECT_FALSE(read.addTodo("novo"));
}

TEST(NotesBoardTest, ToggleAndRemoveWorkByIdAndIgnoreAnUnknownOne)
{
    // Two items share the id A: toggle changes the first match, leaving two of three open, while
    // remove takes out both.
    NotesBoard board(NotesMode::todos, "", {{"A", "um", false}, {"B", "dois", false}, {"A", "três", false}});
    board.toggle("A");
    EXPECT_TRUE(board.todos[0].done);
    EXPECT_FALSE(board.todos[2].done);
    EXPECT_EQ(board.openCount(), 2u);
    const NotesBoard before = board;
    board.toggle("Z");
    board.remove("Z");
    EXPECT_EQ(board, before);
    board.remove("A");
    ASSERT_EQ(board.todos.size(), 1u);
    EXPECT_EQ(board.todos[0].text, "dois");
}

TEST(NotesBoardTest, MarkdownHasTheTrimmedNoteThenTheList)
{
    EXPECT_EQ(NotesBoard().markdown(), "");
    EXPECT_EQ(NotesBoard(NotesMode::note, "  ideia \n", {{"A", "feito", true}}).markdown(), "ideia\n\n- [x] feito");
    EXPECT_EQ(NotesBoard(NotesMode::note, "", {{"A", "um", false}, {"B", " dois", true}}).markdown(),
              "- [ ] um\n- [x]  dois");
    EXPECT_EQ(NotesBoard(NotesMode::todos, "só a nota", {}).markdown(), "só a nota");
}

TEST(NotesCodecTest, EncodesSortedPrettyJSONThatReadsBackTheSame)
{
    const NotesBoard board(NotesMode::todos, "nota \"com\" aspas\n",
                           {{"0F8E3C2A-1B4D-4E5F-9A6B-7C8D9E0F1A2B", "x", true}});
    const std::string bytes = NotesCodec::encode(board);
    EXPECT_EQ(bytes, NotesCodec::encode(board));
    EXPECT_LT(bytes.find("\"mode\":"), bytes.find("\"note\":"));
    EXPECT_LT(bytes.find("\"note\":"), bytes.find("\"todos\":"));
    EXPECT_LT(bytes.find("\"todos\":"), bytes.find("\"version\":"));
    EXPECT_LT(bytes.find("\"done\":"), bytes.find("\"id\":"));
    EXPECT_NE(bytes.find("\n  \"mode\": \"todos\""), std::string::npos);
    EXPECT_EQ(NotesCodec::decode(bytes), board);
}

TEST(NotesCodecTest, ReadsMissingMembersAsDefaultsAndRefusesWrongShapes)
{
    struct Case {
        std::string json;
        bool valid;
    };
    const std::string id = "\"id\": \"0f8e3c2a-1b4d-4e5f-9a6b-7c8d9e0f1a2b\"";
    const std::vector<Case> cases = {
        {R"({"todos": []})", true},
        {R"({"mode": null, "note": null, "todos": null, "version": null, "extra": [1]})", true},
        {R"({"version": 2})", true},
        {"{\"todos\": [{\"done\": false, " + id + ", \"text\": \"t\"}]}", true},
        {R"({"mode": "lista"})", false},
        {R"({"mode": 1})", false},
        {R"({"note": 5})", false},
        {R"({"todos": {}})", false},
        {"{\"todos\": [{" + id + ", \"text\": \"t\"}]}", false},
        {R"({"todos": [{"done": false, "id": "not-a-uuid", "text": "t"}]})", false},
        {"{\"todos\": [{\"done\": \"no\", " + id + ", \"text\": \"t\"}]}", false},
        {R"({"version": 1.5})", false},
        {R"({"version": "1"})", false},
        {R"([])", false},
        {"", false},
        {"{\"note\": \"x\"", false},
        {"{\"note\": \"\xff\"}", false},
        {skerrow::test::nestedJSON(600), false},
    };
    for (const Case& c : cases) EXPECT_EQ(NotesCodec::decode(c.json).has_value(), c.valid) << c.json.substr(0, 80);

    const auto empty = NotesCodec::decode(R"({"todos": []})");
    EXPECT_EQ(*empty, NotesBoard());
    EXPECT_EQ(NotesCodec::decode(R"({"version": 2})")->version, 2);
    // A lowercase UUID is accepted and comes back in uppercase.
    const auto lower = NotesCodec::decode("{\"todos\": [{\"done\": false, " + id + ", \"text\": \"t\"}]}");
    EXPECT_EQ(lower->todos[0].id, "0F8E3C2A-1B4D-4E5F-9A6B-7C8D9E0F1A2B");
}

TEST(NotesCodecTest, ALongNoteIsCutOnReadingAndControlAndBidiCharactersSurvive)
{
    // Reading cuts an overlong note rather than refusing it, and keeps 20000 characters, not
    // bytes.
    const auto read = NotesCodec::decode("{\"note\": \"" + repeated("é", 25000) + "\"}");
    EXPECT_EQ(read->note, repeated("é", 20000));

    NotesBoard board;
    board.setNote("a\x01b\u202Ec\u2066d\te\x7F");
    EXPECT_EQ(NotesCodec::decode(NotesCodec::encode(board)), board);
}

}  // namespace
