/*
 * Follows the explanation of a permission request from a fake language model to the approval card.
 * The card model passes the request on screen to AgentInsightService, which prompts the fake; the
 * test then supplies the answer by hand and looks at both the model's values and the drawn items.
 * A request is explained only while the card is shown, and the risk seal stays until an acceptable
 * sentence arrives. The last test draws the explanation component alone, with its properties
 * written into the QML.
 */
#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "SkerrowKit/Agents/PermissionRisk.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/FakeLanguageModel.h"
#include "tests/support/ManualScheduler.h"

#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

PendingPermission request(std::string id, std::string detail)
{
    PendingPermission made;
    made.id = std::move(id);
    made.sessionID = "s";
    made.project = "shop-api";
    made.tool = "Bash";
    made.detail = std::move(detail);
    // Has to come after tool and detail are filled in, as the risk is worked out from them.
    made.risk = PermissionRisk::assess(made.tool, made.detail);
    // The same instant as the fixture's clock, so the request is zero seconds old.
    made.createdAt = Date{1'800'000'000};
    return made;
}

// Member order matters: the insight service refers to the language model, and the card to the
// scheduler, the showing and the insight service, so each is declared after what it uses. The
// harness comes last and is destroyed first, while the card its QML is bound to still exists.
class ApprovalExplanationTest : public testing::Test {
protected:
    ManualScheduler scheduler;
    FakeLanguageModel languageModel;
    Date now{1'800'000'000};
    AgentInsightService insight{
        {.model = languageModel, .locale = [] { return std::string("pt_BR"); }, .now = [this] { return now; }}};
    ApprovalShowing showing;
    ApprovalCardModel card{{.scheduler = scheduler,
                            .clock = [this] { return now; },
                            .showing = showing,
                            .home = "/home/ana",
                            .answer = [](PermissionAnswer) {},
                            .insight = &insight}};
    DesignHarness harness;

    QQuickItem* show()
    {
        // The property goes in before the source is loaded, so the card's binding finds its model
        // at once. Requests may be set before or after this call, and the tests do both.
        harness.engine().rootContext()->setContextProperty("cardModel", &card);
        return harness.show("import QtQuick\nimport Skerrow.Home.Cards\nApprovalCard { model: cardModel }\n", 600, 300);
    }
};

TEST_F(ApprovalExplanationTest, theModelsSentenceTakesTheSealsPlaceOnceWritten)
{
    card.setPending({request("r1", "rm -rf build")});
    EXPECT_TRUE(languageModel.asked.empty()) << "nothing is asked for a card that is not on screen";
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    // Showing the card is what sends the question, with the command in the prompt. The request
    // itself was already pending before that.
    ASSERT_EQ(languageModel.asked.size(), 1u);
    EXPECT_NE(languageModel.asked[0].prompt.find("rm -rf build"), std::string::npos);
    EXPECT_TRUE(findItem(root, "approvalRisk")->isVisible()) << "the seal until the model answers";
    EXPECT_FALSE(findItem(root, "approvalExplanation")->isVisible());

    languageModel.answer(std::string("Apaga a pasta build do projeto."));
    ASSERT_TRUE(card.hasExplanation());
    EXPECT_EQ(card.explanation(), "Apaga a pasta build do projeto.");
    // The fake's answer is just a sentence; the risk title and tone are read from the card beside
    // it.
    EXPECT_EQ(card.explanationRiskTitle(), "apaga arquivos ou mudanças");
    EXPECT_EQ(card.explanationRiskTone(), "danger");
    EXPECT_EQ(card.explanationLabel(),
              "Risco: apaga arquivos ou mudanças. Apaga a pasta build do projeto.. Gerado neste computador");
    harness.grab();
    QQuickItem* explanation = findItem(root, "approvalExplanation");
    EXPECT_TRUE(explanation->isVisible());
    EXPECT_EQ(explanation->property("spokenLabel").toString(), card.explanationLabel());
    EXPECT_EQ(findItem(explanation, "explanationSentence")->property("text").toString(), card.explanation());
    EXPECT_FALSE(findItem(explanation, "explanationSource")->isVisible()) << "the card marks it in its meta line";
    EXPECT_TRUE(findItem(root, "approvalGenerated")->isVisible());
    EXPECT_FALSE(findItem(root, "approvalRisk")->isVisible());

    // Hides the card and shows it again with the same request pending, which must reuse the answer
    // and not ask a second time.
    card.setCardShown(root, false);
    card.setCardShown(root, true);
    EXPECT_EQ(languageModel.asked.size(), 1u) << "one request per shown request";
}

TEST_F(ApprovalExplanationTest, aReassuringAnswerOrNoModelLeavesTheSeal)
{
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    // Here the card is already on screen, so setting the request is enough to ask about it.
    card.setPending({request("r1", "ls -la")});
    ASSERT_EQ(languageModel.asked.size(), 1u);
    languageModel.answer(std::string("Lista os arquivos; é seguro."));
    // The sentence calls the command safe ("é seguro"), so it is dropped. The plain description of
    // the same command further down is accepted.
    EXPECT_FALSE(card.hasExplanation());

    // Changed without a signal: the next request has to find the model unsupported when it
    // arrives. The new id r2 makes it a different request, although the command is the same.
    languageModel.modelState = TextAssist::ModelState::unsupported;
    card.setPending({request("r2", "ls -la")});
    EXPECT_EQ(languageModel.asked.size(), 1u) << "no model, no request";
    harness.grab();
    EXPECT_FALSE(findItem(root, "approvalExplanation")->isVisible());
    EXPECT_FALSE(findItem(root, "approvalGenerated")->isVisible());
    EXPECT_TRUE(findItem(root, "approvalRisk")->isVisible());

    // The model answers only once the card is up: the request on screen is explained then.
    languageModel.modelState = TextAssist::ModelState::available;
    emit languageModel.stateChanged();
    // The second question is for r2, which has been waiting on the card since before the model
    // became available.
    ASSERT_EQ(languageModel.asked.size(), 2u);
    EXPECT_NE(languageModel.asked[1].prompt.find("ls -la"), std::string::npos);
    languageModel.answer(std::string("Lista os arquivos da pasta."));
    EXPECT_EQ(card.explanation(), "Lista os arquivos da pasta.");
}

TEST_F(ApprovalExplanationTest, anExplanationWithoutARiskAndWithItsSourceDrawsWithoutAWarning)
{
    const struct {
        bool hasRisk;
        bool showsSource;
    } cases[] = {{false, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        // Message writes booleans as words, so the second case is traced as "falsetrue".
        SCOPED_TRACE(testing::Message() << c.hasRisk << c.showsSource);
        const QByteArray source =
            QByteArray("import QtQuick\nimport Skerrow.Home.Cards\nApprovalExplanation { shown: true; sentence: ") +
            "'Uma frase longa que explica o pedido e quebra a linha bem antes de acabar, numa segunda e numa terceira'"
            "; hasRisk: " +
            (c.hasRisk ? "true" : "false") +
            "; riskTitle: 'acessa a rede'; riskSymbol: 'network'"
            "; riskTone: 'warning'; showsSource: " +
            (c.showsSource ? "true" : "false") + "; sourceTitle: 'Gerado neste computador' }\n";
        QQuickItem* root = harness.show(source, 260, 120);
        ASSERT_TRUE(root);
        QQuickItem* sentence = findItem(root, "explanationSentence");
        // At 260 wide the sentence needs more than two lines, so a count of 2 shows that the rest
        // is cut.
        EXPECT_EQ(sentence->property("lineCount").toInt(), 2) << "wraps once, then is cut";
        EXPECT_EQ(findItem(root, "explanationSource")->isVisible(), c.showsSource);
        harness.grab();
    }
}

}  // namespace
