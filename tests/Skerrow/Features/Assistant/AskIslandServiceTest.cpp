/*
 * Checks a question panel that works out sums and unit conversions itself and sends other
 * questions to a language model. setQuestion looks for a local result as the text changes; ask
 * sends the question if there is none, no answer is on its way and a model is available. The
 * answer then comes through snapshot and end, which take the phase from loading through streaming
 * to answer or failed. The fake model lets a test send these late or after a cancel, and the
 * clipboard is replaced by fields that record its use.
 */
#include "Skerrow/Features/Assistant/AskIslandService.h"

#include "tests/support/FakeLanguageModel.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace skerrow;
using namespace skerrow::test;
using Kind = AskIsland::Phase::Kind;

namespace {

// copied is what the clipboard holds, with nullopt for no text, and written collects what the
// service copies out. The callbacks reach these fields through this, so they are declared before
// the service.
class AskIslandServiceTest : public ::testing::Test {
protected:
    FakeLanguageModel model;
    std::optional<std::string> copied;
    int clipboardReads = 0;
    std::vector<std::string> written;
    AskIslandService service{{
        .model = model,
        .readClipboard =
            [this] {
                ++clipboardReads;
                return copied;
            },
        .writeClipboard = [this](const std::string& text) { written.push_back(text); },
        .locale = [] { return std::string("pt_BR"); },
    }};

    void ask(const std::string& question)
    {
        service.setQuestion(question);
        service.ask();
    }
};

TEST_F(AskIslandServiceTest, answersCalculationsAndConversionsWhileTypedWithoutAsking)
{
    // A null display means that just the kind is checked, not that there is no result. 1/0 has no
    // usable value, yet it still counts as a calculation and so is kept from the model.
    const struct {
        std::string question;
        std::optional<std::string> display;
        QuickCalc::Kind kind;
    } cases[] = {
        {"12*(3+4)", "84", QuickCalc::Kind::calculation},
        {"1234,5 + 0", "1.234,5", QuickCalc::Kind::calculation},
        {"10 km em mi", std::nullopt, QuickCalc::Kind::conversion},
        {"1/0", std::nullopt, QuickCalc::Kind::calculation},
    };
    for (const auto& c : cases) {
        service.setQuestion(c.question);
        ASSERT_TRUE(service.quickOutcome()) << c.question;
        EXPECT_EQ(service.quickOutcome()->kind, c.kind) << c.question;
        if (c.display) EXPECT_EQ(service.quickOutcome()->answer->display, *c.display);
        service.ask();
        EXPECT_TRUE(model.requests.empty()) << "a local answer is never sent: " << c.question;
    }
    service.setQuestion("qual a capital da França?");
    EXPECT_FALSE(service.quickOutcome());
}

TEST_F(AskIslandServiceTest, streamsAnAnswerSnapshotBySnapshot)
{
    // The blanks at both ends are left out of the prompt but stay in the field, so the user's
    // typing is not changed under the cursor.
    ask("  qual a capital da França?  ");
    ASSERT_EQ(model.requests.size(), 1u);
    EXPECT_EQ(model.requests[0].instructions, AskIsland::instructions());
    EXPECT_EQ(model.requests[0].prompt, "PERGUNTA:\nqual a capital da França?");
    EXPECT_EQ(service.phaseValue().kind, Kind::loading);
    EXPECT_FALSE(service.canAsk());

    service.ask();
    EXPECT_EQ(model.requests.size(), 1u) << "nothing is sent while an answer is on its way";

    // Each snapshot holds the whole answer so far and replaces the one before; joining them would
    // give "ParParis.". Trimming the end is left until the stream is over.
    model.snapshot("Par");
    EXPECT_EQ(service.phaseValue(), AskIsland::Phase::streaming("Par"));
    model.snapshot("Paris. \n");
    model.end();
    EXPECT_EQ(service.phaseValue(), AskIsland::Phase::answer("Paris."));
    EXPECT_EQ(service.question(), "  qual a capital da França?  ") << "the question stays in the field";

    service.copy();
    EXPECT_EQ(written, std::vector<std::string>{"Paris."});
}

TEST_F(AskIslandServiceTest, endsFailedRequestsWithTheirMessageAndOneLogLine)
{
    const struct {
        TextAssist::ModelError error;
        TextAssist::Failure failure;
        const char* line;
    } cases[] = {
        {TextAssist::ModelError::refusal, TextAssist::Failure::guardrail, "geração falhou: guardrail"},
        {TextAssist::ModelError::contextExceeded, TextAssist::Failure::contextExceeded,
         "geração falhou: contextExceeded"},
        {TextAssist::ModelError::otherType, TextAssist::Failure::other, "geração falhou: erro de outro tipo"},
    };
    for (const auto& c : cases) {
        ask("uma pergunta " + std::string(c.line));
        // Leaves a partial answer behind, to show that a failure replaces it instead of keeping
        // half a text.
        model.snapshot("parte");
        model.end(c.error);
        EXPECT_EQ(service.phaseValue(), AskIsland::Phase::failed(c.failure)) << c.line;
        const auto warnings = takeWarnings();
        ASSERT_EQ(warnings.size(), 1) << c.line;
        EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(c.line))) << warnings[0].toStdString();
    }
    ask("vazia");
    // A stream that ends without an error but with nothing except blanks counts as a failure,
    // because there is no answer to show.
    model.snapshot("   ");
    model.end();
    EXPECT_EQ(service.phaseValue(), AskIsland::Phase::failed(TextAssist::Failure::other));

    ask("cancelada");
    // The phase stays at loading because a cancel is started by the service itself, and dismiss
    // and clear set the phase when they do it.
    model.end(TextAssist::ModelError::cancelled);
    EXPECT_EQ(service.phaseValue().kind, Kind::loading) << "a cancelled request changes nothing";
    // This covers the blank answer above as well: neither of the two ends writes a log line.
    EXPECT_TRUE(takeWarnings().isEmpty());
}

TEST_F(AskIslandServiceTest, dropsWhatACancelledRequestStillSends)
{
    ask("primeira");
    model.snapshot("meia");
    service.dismiss();
    EXPECT_TRUE(model.requests[0].cancelled);
    EXPECT_EQ(service.phaseValue().kind, Kind::empty) << "an unfinished answer goes with the panel";
    // The fake ignores the cancel and goes on sending, as a slow stream might; the closed panel
    // must not fill up again.
    model.snapshot("resposta atrasada");
    model.end();
    EXPECT_EQ(service.phaseValue().kind, Kind::empty);

    ask("segunda");
    model.snapshot("resposta");
    model.end();
    service.dismiss();
    EXPECT_EQ(service.phaseValue(), AskIsland::Phase::answer("resposta")) << "a finished answer stays";
    EXPECT_EQ(service.question(), "segunda");

    ask("terceira");
    model.snapshot("antes");
    // Unlike dismiss, clear also empties the question, and the snapshot that follows it is dropped
    // in the same way.
    service.clear();
    model.snapshot("depois");
    EXPECT_EQ(service.phaseValue().kind, Kind::empty);
    EXPECT_EQ(service.question(), "");
    EXPECT_FALSE(service.canClear());
}

TEST_F(AskIslandServiceTest, readsTheClipboardOnlyWhenAskingWithTheSwitchOn)
{
    copied = std::string(3000, 'a');
    ask("resuma");
    EXPECT_EQ(clipboardReads, 0);
    EXPECT_EQ(model.requests.back().prompt, "PERGUNTA:\nresuma");
    // Ends the request so that the next ask is not refused for one still under way.
    model.end();

    service.setUseClipboard(true);
    ask("resuma de novo");
    // Of the 3000 copied characters 2000 are sent, placed before the question; the cut flag read
    // below reports the loss.
    EXPECT_EQ(model.requests.back().prompt, "CONTEXTO:\n" + std::string(2000, 'a') + "\n\nPERGUNTA:\nresuma de novo");
    model.end();

    EXPECT_EQ(service.clipboardContext().toMap().value("cut").toBool(), true);
    // The context is read from the clipboard at each call, so emptying it shows at once as an
    // invalid value.
    copied.reset();
    EXPECT_FALSE(service.clipboardContext().isValid());

    service.dismiss();
    EXPECT_FALSE(service.useClipboard()) << "every close turns the switch off";
}

TEST_F(AskIslandServiceTest, copiesTheLocalAnswerUngroupedAndNothingWhileStreaming)
{
    service.setQuestion("1000*1234,5");
    ASSERT_TRUE(service.canCopy());
    service.copy();
    // Grouping dots are for display: 1.234.500 is copied as 1234500, which other programs can read
    // as a number.
    EXPECT_EQ(written, std::vector<std::string>{"1234500"});

    ask("pergunta");
    // The question has no answer yet, so copy writes nothing and the list keeps its single entry.
    service.copy();
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(AskIslandServiceTest, withoutAModelOnlyCalculates)
{
    model.modelState = TextAssist::ModelState::unsupported;
    ask("qual a capital da França?");
    EXPECT_TRUE(model.requests.empty());
    EXPECT_EQ(service.phaseValue().kind, Kind::empty);
    EXPECT_FALSE(service.assistant());

    // Local results do not depend on the model, so the panel is still useful as a calculator.
    service.setQuestion("2^10");
    EXPECT_EQ(service.quickOutcome()->answer->display, "1.024");
}

TEST_F(AskIslandServiceTest, thePanelsModeFollowsTheModel)
{
    int changes = 0;
    QObject::connect(&service, &AskIslandService::assistantChanged, [&changes] { ++changes; });
    model.modelState = TextAssist::ModelState::unsupported;
    emit model.stateChanged();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(service.assistant());
    model.modelState = TextAssist::ModelState::available;
    emit model.stateChanged();
    EXPECT_TRUE(service.assistant());
}

TEST_F(AskIslandServiceTest, withoutAModelServerAStreamEndsAsUnavailableWithoutALogLine)
{
    // The model class used directly, with no server behind it, has to end a stream rather than
    // leave the caller waiting.
    OnDeviceModel none;
    std::optional<TextAssist::ModelError> ended;
    none.stream(
        "i", "p", [](const std::string&) { ADD_FAILURE() << "no snapshot"; },
        [&ended](std::optional<TextAssist::ModelError> error) { ended = error; });
    QCoreApplication::processEvents();
    // Tells this end apart from a callback that never ran and from a normal end, since both of
    // those leave ended empty.
    EXPECT_EQ(ended, TextAssist::ModelError::unavailable);
    EXPECT_EQ(TextAssist::logLine(TextAssist::ModelError::unavailable), std::nullopt);
    EXPECT_EQ(none.state(), TextAssist::ModelState::unsupported);
}

}  // namespace
