/*
 * Drives the assistant's panel inside the real OpenContent QML, with a FakeIslandModel as its
 * model and a real AskIslandService behind the panel. Typed characters travel as key events
 * through the window to the input, from there to the service, and the results are read back from
 * named items in the drawn tree. The language model is a fake whose replies the tests release by
 * hand, so each stage of a request can be checked before the next. Model state has to be set
 * before the panel is shown.
 */
#include "Skerrow/Features/Assistant/AskIslandService.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/Skerrow/Island/FakeIslandModel.h"
#include "tests/support/FakeLanguageModel.h"
#include "tests/support/QtTestSupport.h"

#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using test::DesignHarness;
using test::FakeIslandModel;
using test::FakeLanguageModel;

namespace {

// A missing item is recorded as a failure without ending the test. The empty string returned then
// keeps the caller from using a null item, and an expected empty text cannot hide the absence.
QString textOf(QQuickItem* root, const char* name)
{
    QQuickItem* item = test::findDrawn(root, QString::fromUtf8(name));
    if (!item) ADD_FAILURE() << "no item named " << name;
    return item ? item->property("text").toString() : QString();
}

// QQuickItem's isVisible takes in the ancestors too, so a card inside a hidden parent counts as
// not shown. Opacity plays no part: an item faded to 0 still passes.
bool shown(QQuickItem* root, const char* name)
{
    QQuickItem* item = test::findDrawn(root, QString::fromUtf8(name));
    if (!item) ADD_FAILURE() << "no item named " << name;
    return item && item->isVisible();
}

class AskPanelViewTest : public ::testing::Test {
protected:
    // Everything the QML binds to is in place before any view is made: the panel's service, the
    // open and enabled flags, and the context property `fake` that the test QML names as its
    // model.
    AskPanelViewTest()
    {
        model.values.askPanel = &service;
        model.values.askOpen = true;
        model.values.askEnabled = true;
        harness.engine().rootContext()->setContextProperty("fake", &model);
    }

    // Waits for the panel's fade-in to reach full opacity, so the tests look at a settled panel. A
    // null result means that the QML did not load, hence the ASSERT_TRUE in each test.
    QQuickItem* show()
    {
        QQuickItem* root = harness.show("import QtQuick\nimport Skerrow.Island\nOpenContent { model: fake }", 748, 300);
        if (!root) return nullptr;
        test::waitUntil([root] { return test::findDrawn(root, QStringLiteral("askPanel"))->opacity() == 1; });
        return test::findDrawn(root, QStringLiteral("askPanel"));
    }

    // Replaces the input's text: the old text is cleared with one property write, then the new one
    // is typed. Focus comes first, because the window hands key events to the item with active
    // focus.
    void type(QQuickItem* panel, const QString& text)
    {
        QQuickItem* input = test::findDrawn(panel, QStringLiteral("askInput"));
        input->forceActiveFocus();
        QQmlProperty::write(input, "text", QString());
        // Key by key, as typing does, so that each edit reaches the service.
        for (const QChar character : text) {
            // The key code is 0 and the character travels as the event's text, so "ç", "*" and "?"
            // need no key of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(&harness.window(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(&harness.window(), &release);
        }
        QCoreApplication::processEvents();
    }

    FakeLanguageModel languageModel;
    // Built on `languageModel`, so it is declared after it and destroyed before it. The clipboard
    // always reads as the 13 characters of "texto copiado", and writes to it are dropped.
    AskIslandService service{{
        .model = languageModel,
        .readClipboard = [] { return std::optional<std::string>("texto copiado"); },
        .writeClipboard = [](const std::string&) {},
        .locale = [] { return std::string("pt_BR"); },
    }};
    FakeIslandModel model;
    // Last, so that its views go before what they show.
    DesignHarness harness;
};

TEST_F(AskPanelViewTest, withoutAModelThePanelIsACalculatorThatAnswersAsYouType)
{
    // Set before show(), so that the panel is built as the calculator from its first frame.
    languageModel.modelState = TextAssist::ModelState::unsupported;
    QQuickItem* panel = show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(textOf(panel, "askTitle"), "Calculadora");
    EXPECT_EQ(test::findDrawn(panel, QStringLiteral("askIcon"))->property("name").toString(),
              "plus.forwardslash.minus");
    EXPECT_FALSE(shown(panel, "askSend"));
    EXPECT_FALSE(shown(panel, "askClipboard"));
    EXPECT_TRUE(shown(panel, "askHint"));

    // Each row gives the text typed, the kind, the value and the failure. 12 × 7 gives 84; 1234,5
    // comes back as 1.234,5 with the grouping point and decimal comma of pt_BR; 10 km ÷ 1,609344
    // gives 6,2137 mi. Division by zero keeps the card, with an empty value and a message.
    const struct {
        const char* typed;
        const char* kind;
        const char* value;
        const char* failure;
    } cases[] = {
        {"12*(3+4)", "Conta", "84", ""},
        {"1234,5+0", "Conta", "1.234,5", ""},
        {"10 km em mi", "Conversão", "6,2137 mi", ""},
        {"1/0", "Conta", "", "Divisão por zero"},
    };
    for (const auto& c : cases) {
        type(panel, QString::fromUtf8(c.typed));
        EXPECT_TRUE(shown(panel, "quickCard")) << c.typed;
        EXPECT_EQ(textOf(panel, "quickKind"), QString::fromUtf8(c.kind)) << c.typed;
        EXPECT_EQ(textOf(panel, "quickValue"), QString::fromUtf8(c.value)) << c.typed;
        // An empty `failure` starts with the terminating zero, so the row expects the message to
        // be hidden.
        EXPECT_EQ(shown(panel, "quickFailure"), *c.failure != 0) << c.typed;
        if (*c.failure) EXPECT_EQ(textOf(panel, "quickFailure"), QString::fromUtf8(c.failure));
    }
    // A sentence is no calculation: the card left by the last row has to go and the hint come
    // back.
    type(panel, "qual a capital da França?");
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    EXPECT_TRUE(languageModel.requests.empty()) << "Return on a sentence sends nothing";
    EXPECT_TRUE(shown(panel, "askHint"));
    EXPECT_FALSE(shown(panel, "quickCard"));

    QTest::keyClick(&harness.window(), Qt::Key_Escape);
    EXPECT_FALSE(model.askOpen()) << "Escape closes the panel";
}

TEST_F(AskPanelViewTest, withAModelAQuestionStreamsIntoThePanel)
{
    QQuickItem* panel = show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(textOf(panel, "askTitle"), "Pergunte à ilha");
    EXPECT_TRUE(shown(panel, "askSend"));
    EXPECT_TRUE(shown(panel, "askClipboard"));
    EXPECT_EQ(textOf(panel, "askContextLabel"), "Usar o texto copiado");

    // Turning the clipboard on changes the label at once, with the length of the text that will be
    // sent.
    service.setUseClipboard(true);
    EXPECT_EQ(textOf(panel, "askContextLabel"), "Usando o texto copiado (13 caracteres)");
    type(panel, "resuma");
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    ASSERT_EQ(languageModel.requests.size(), 1u);
    // The copied text goes before the question, each under its own heading, with a blank line
    // between them.
    EXPECT_EQ(languageModel.requests[0].prompt, "CONTEXTO:\ntexto copiado\n\nPERGUNTA:\nresuma");
    EXPECT_TRUE(shown(panel, "askLoading"));

    // A snapshot is a partial answer: the request is still open until end() is called.
    languageModel.snapshot("Um texto");
    EXPECT_TRUE(shown(panel, "askAnswer"));
    type(panel, "2+2");
    EXPECT_FALSE(shown(panel, "quickCard")) << "an answer on its way is never covered";
    // "2+2" is still in the input, so its card appears when the request ends, without another key.
    languageModel.end();
    EXPECT_TRUE(shown(panel, "quickCard")) << "once it is complete, the local answer shows";

    // A second question on the same panel, ended with an error this time: the failure view has to
    // replace what the first one left.
    type(panel, "outra");
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    languageModel.end(TextAssist::ModelError::guardrail);
    EXPECT_TRUE(shown(panel, "askFailed"));
    EXPECT_EQ(textOf(panel, "askFailure"), "O modelo recusou este texto por segurança.");
    EXPECT_EQ(test::takeWarnings().size(), 1) << "the failure's log line";
}

}  // namespace
