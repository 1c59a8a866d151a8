/*
 * Checks the writing-help panel of a text field, from opening it to putting the model's answer
 * into the text, with a fake language model that answers when the test tells it to. One group
 * calls TextAssistField directly, the other loads the QML view and clicks on it. In both, toggle
 * opens the panel, run sends the text, and the answer moves the phase from loading to result or
 * failed. Accepting a result emits replaced, and the owner of the text writes it back: a lambda
 * here, a QML handler in the view.
 */
#include "Skerrow/Design/OnDeviceAssistant.h"
#include "Skerrow/Design/TextAssistField.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/FakeLanguageModel.h"
#include "tests/support/QtTestSupport.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Takes one key out of each row map as text, so that a column compares with a single list.
// QVariant turns a bool into "true" or "false", and a missing key gives an empty string.
QStringList column(const QVariantList& rows, const char* key)
{
    QStringList values;
    for (const QVariant& row : rows) values.append(row.toMap().value(key).toString());
    return values;
}

class TextAssistTest : public testing::Test {
protected:
    // Stands in for the owner of the text: replaced carries the accepted text out, and this
    // connection puts it into the field.
    TextAssistTest()
    {
        field.setAssistant(&assistant);
        QObject::connect(&field, &TextAssistField::replaced, [this](const QString& text) { field.setText(text); });
    }

    /// Lets the service's answer for a model without one arrive.
    static void settle() { QCoreApplication::processEvents(); }

    // The order of these members matters: the assistant and its factory refer to the model, and
    // the field holds on to the assistant, so each is destroyed before what it uses.
    FakeLanguageModel model;
    OnDeviceAssistant assistant{model, [this] { return std::make_unique<TextAssistService>(model); }};
    TextAssistField field;
};

TEST_F(TextAssistTest, withoutAModelThereIsNoButton)
{
    model.modelState = TextAssist::ModelState::unsupported;
    field.setText("Um texto qualquer para encurtar, longo o bastante para a ação.");
    EXPECT_FALSE(field.supported());
    field.toggle();
    EXPECT_FALSE(field.shown());
    TextAssistField alone;
    EXPECT_FALSE(alone.supported()) << "a field outside the island has no model";

    // A model server that starts later brings the button without the field doing anything.
    QSignalSpy changed(&field, &TextAssistField::changed);
    model.modelState = TextAssist::ModelState::available;
    emit model.stateChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(field.supported());
}

TEST_F(TextAssistTest, aModelNotYetOnGreysEveryRowWithItsHint)
{
    // Unlike unsupported, this state still lets the panel open, with its actions listed in grey
    // and a hint that tells why.
    model.modelState = TextAssist::ModelState::appleIntelligenceOff;
    field.setText("Um texto qualquer para encurtar, longo o bastante para a ação.");
    field.toggle();
    ASSERT_TRUE(field.shown());
    EXPECT_EQ(column(field.rows(), "raw"), (QStringList{"shorten", "natural", "grammar", "translate"}));
    EXPECT_EQ(column(field.rows(), "enabled"), (QStringList{"false", "false", "false", "false"}));
    EXPECT_EQ(field.hint(), "O modelo local está desligado.");
    // Greying a row is not enough: run itself has to refuse a disabled action, or a direct call
    // would still reach the model.
    field.run("shorten");
    EXPECT_TRUE(model.asked.empty());

    field.setActions("script");
    EXPECT_EQ(column(field.rows(), "raw"), (QStringList{"shorten", "natural", "translate"}));
}

TEST_F(TextAssistTest, anEmptyFieldGreysTheRowsWithoutAHintLine)
{
    // The model is available here, so the missing text alone disables the rows. That reason
    // belongs to each row, and the panel's own hint stays empty.
    field.toggle();
    ASSERT_TRUE(field.shown());
    EXPECT_EQ(column(field.rows(), "enabled"), (QStringList{"false", "false", "false", "false"}));
    EXPECT_EQ(column(field.rows(), "hint").front(), "Escreva um pouco mais para usar esta ação.");
    EXPECT_EQ(field.hint(), "");
}

TEST_F(TextAssistTest, theResultReplacesTheFieldOnlyWhenAccepted)
{
    // 4000 characters, of which the first 3000 are sent: the a and 2999 b's. The other 1000 must
    // survive, so accepting "Curto." gives that word followed by 1000 b's. An a left in the text
    // would mean that the wrong end was replaced.
    const QString start = "a" + QString(3999, QChar('b'));
    field.setText(start);
    field.toggle();
    field.run("shorten");
    EXPECT_EQ(field.phase(), "loading");
    ASSERT_EQ(model.asked.size(), 1u);
    model.answer(std::string("  Curto.\n"));
    EXPECT_EQ(field.phase(), "result");
    EXPECT_EQ(field.result(), "Curto.");
    EXPECT_EQ(field.note(), "Texto longo: só o começo foi usado. Gerado no seu computador.");
    EXPECT_EQ(field.text(), start) << "nothing reaches the field before \"Substituir\"";
    field.replace();
    EXPECT_EQ(field.text(), "Curto." + QString(1000, QChar('b'))) << "the part never sent stays";
    EXPECT_FALSE(field.shown());
}

TEST_F(TextAssistTest, aModelOnAnotherMachineIsNeverSaidToBeHere)
{
    model.here = false;
    field.setText("Um texto qualquer para encurtar, longo o bastante para a ação.");
    field.toggle();
    field.run("shorten");
    EXPECT_EQ(field.progressText(), "Gerando no servidor de modelos…");
    model.answer(std::string("Curto."));
    EXPECT_EQ(field.note(), "Gerado pelo servidor de modelos, em outra máquina.");
    // The note is worked out when it is read, not stored with the result, so the same finished
    // answer now gets the local wording.
    model.here = true;
    EXPECT_EQ(field.note(), "Gerado no seu computador; nada sai daqui.");
}

TEST_F(TextAssistTest, typingTheButtonOrAFailureCloseWithoutTouchingTheText)
{
    field.setText("Um texto de teste para corrigir.");
    field.toggle();
    field.run("grammar");
    field.setText("Um texto de teste para corrigir!");
    EXPECT_FALSE(field.shown()) << "typing closes it";
    // The fake still answers a request that was stopped; letting it through would show a
    // correction of text that has since changed.
    model.answer(std::string("Corrigido."));
    EXPECT_FALSE(field.shown()) << "and the answer of the stopped run is dropped";

    field.toggle();
    field.run("grammar");
    field.toggle();
    model.answer(std::string("Corrigido."));
    EXPECT_FALSE(field.shown()) << "the button cancels a running action";

    field.toggle();
    field.run("grammar");
    model.answer(TextAssist::ModelError::guardrail);
    EXPECT_EQ(field.phase(), "failed");
    EXPECT_EQ(field.failure(), "O modelo recusou este texto por segurança.");
    EXPECT_EQ(takeWarnings(), QStringList{"geração falhou: guardrail"}) << "the failure is logged by its name";
    field.reset();
    EXPECT_EQ(field.text(), "Um texto de teste para corrigir!");
}

// Puts the same assistant and fake model behind the real QML view. The view has a TextAssistField
// of its own, reached as its menu property, so the field inherited from the base fixture takes no
// part here.
class TextAssistViewTest : public TextAssistTest {
protected:
    /// The field's model comes down from the root, as the open island hands it to its views.
    QQuickItem* show(const char* placement, const char* grow, bool compact)
    {
        // Set before the scene loads, because the binding on the root looks testAssistant up by
        // name.
        harness.engine().rootContext()->setContextProperty("testAssistant", &assistant);
        // The text lives in fieldText on the root. Seen from TextAssist, parent is the box and
        // parent.parent the root, so the handler writes accepted text there and the text binding
        // brings it back. The box starts at y 160, which leaves room above it for a panel that
        // grows up.
        const QByteArray source =
            QByteArray("import QtQuick\nimport Skerrow.Design\n"
                       "Rectangle {\n"
                       "    IslandEnvironment.assistant: testAssistant\n"
                       "    property string fieldText: 'Um texto longo o bastante para encurtar bem.'\n"
                       "    color: 'black'\n"
                       "    Rectangle { id: box; objectName: 'box'; x: 10; y: 160; width: 360; height: 120\n"
                       "        TextAssist { objectName: 'assist'; anchors.right: parent.right\n"
                       "            field: box; text: parent.parent.fieldText\n"
                       "            placement: '") +
            placement + "'; grow: '" + grow + "'; compact: " + (compact ? "true" : "false") +
            "\n            onReplaced: (text) => parent.parent.fieldText = text } } }\n";
        return harness.show(source, 400, 300);
    }

    // Sends a real mouse click to the middle of the item, in window coordinates. The grab comes
    // first so that the position is taken from a finished layout.
    void click(QQuickItem* item)
    {
        harness.grab();
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
    }

    // Being a member of the derived class, the harness and its scene are destroyed before the
    // model and assistant that the scene points to.
    DesignHarness harness;
};

TEST_F(TextAssistViewTest, theMenuRunsAnActionAndReplacesTheFieldsText)
{
    QQuickItem* root = show("trailing", "up", false);
    ASSERT_TRUE(root);
    QQuickItem* button = findItem(root, "textAssistButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    QQuickItem* panel = findItem(root, "textAssistPanel");
    EXPECT_FALSE(panel->isVisible());

    click(button);
    harness.grab();
    EXPECT_TRUE(panel->isVisible());
    QQuickItem* shorten = findDrawn(root, "textAssistRow_shorten");
    ASSERT_TRUE(shorten);
    EXPECT_TRUE(shorten->isEnabled());
    click(shorten);
    ASSERT_EQ(model.asked.size(), 1u) << "the row runs the action through the service";
    EXPECT_NE(model.asked[0].prompt.find("Um texto longo o bastante para encurtar bem."), std::string::npos);
    harness.grab();
    EXPECT_TRUE(findItem(root, "textAssistProgress")->isVisible());

    model.answer(std::string("Texto curto."));
    harness.grab();
    EXPECT_EQ(findItem(root, "textAssistResult")->property("text").toString(), "Texto curto.");
    click(findItem(root, "textAssistReplace"));
    EXPECT_EQ(root->property("fieldText").toString(), "Texto curto.");
    EXPECT_FALSE(findItem(root, "assist")->property("shown").toBool());
}

TEST_F(TextAssistViewTest, everyPlacementAndPhaseDrawsWithoutAWarning)
{
    const struct {
        const char* placement;
        const char* grow;
        bool compact;
    } cases[] = {{"trailing", "down", false}, {"corner", "down", false}, {"corner", "fill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placement << " " << c.grow << " " << c.compact);
        model.asked.clear();
        QQuickItem* root = show(c.placement, c.grow, c.compact);
        ASSERT_TRUE(root);
        auto* assist = findItem(root, "assist");
        auto* menu = qobject_cast<TextAssistField*>(assist->property("menu").value<QObject*>());
        ASSERT_TRUE(menu);
        menu->toggle();
        harness.grab();
        // Of the three cases just the middle one sets width aside: trailing with down gives false,
        // corner with down true, corner with fill false.
        EXPECT_EQ(assist->property("reservesPanelWidth").toBool(),
                  QByteArray(c.placement) == "corner" && QByteArray(c.grow) != "fill");
        menu->run("natural");
        harness.grab();
        model.answer(std::string("Um resultado."));
        harness.grab();
        menu->reset();
        menu->toggle();
        menu->run("natural");
        model.answer(TextAssist::ModelError::contextExceeded);
        harness.grab();
        EXPECT_EQ(findItem(root, "textAssistFailure")->property("text").toString(),
                  "O texto é longo demais para o modelo.");
        // The failed run logs a warning; taking it here keeps it out of the next round.
        takeWarnings();
    }
    model.modelState = TextAssist::ModelState::unsupported;
    QQuickItem* root = show("trailing", "up", false);
    ASSERT_TRUE(root);
    EXPECT_FALSE(findItem(root, "assist")->isVisible()) << "no model, no button";
    settle();
}

}  // namespace
