/*
 * Checks how copied or typed text is prepared for a local language model and when the actions on
 * it are offered. Text passes through clipping into a prompt, and the generated result goes back
 * through the replacing step, which has to agree with the clipping about how much was sent. Two
 * visibility functions judge the same inputs in opposite orders: the clipboard one looks at the
 * text first, the field one at the model first. The functions take their whole state as arguments,
 * so the tests run in any order.
 */
#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::TextAssist;

// The limit counts characters after trimming, not bytes, and a text of exactly 3000 is not
// reported as cut.
TEST(TextAssist, clippingTrimsAndCutsAtThreeThousandCharacters)
{
    // 3004 characters go in. Trimming comes first, so all 3000 letters survive; cutting first
    // would have left 2998 of them.
    EXPECT_EQ(clipped(" \n" + std::string(3000, 'a') + "\n ").text.size(), 3000u);
    EXPECT_FALSE(clipped(std::string(3000, 'a')).wasCut);
    // This text has 3001 characters in 3003 bytes. The "ç" is number 3000 and stays whole, so the
    // result is 3001 bytes long; a byte limit would have split the letter.
    const auto cut = clipped(std::string(2999, 'a') + "çé");
    EXPECT_TRUE(cut.wasCut);
    EXPECT_EQ(cut.text, std::string(2999, 'a') + "ç");
}

// For a copied text the length is judged before the model's state, so a short text hides the
// action even when the model is off.
TEST(TextAssist, aCopiedTextMustBeLongEnoughBeforeTheModelCounts)
{
    // The padding makes 154 characters of which 150 count. That is too few for summarize but
    // enough for rephrase, whose minimum of 20 is pinned by the 19 and 20 rows.
    const std::string of150 = "  \n" + std::string(150, 'x') + "\n";
    const std::string of19(19, 'x');
    struct Case {
        const char* name;
        Action action;
        std::optional<std::string> text;
        ModelState model;
        Visibility visibility;
    };
    // "off" and "off but short" share text and model state and differ only in the action: rephrase
    // accepts 150 characters and shows why it is disabled, summarize does not and stays hidden.
    const Case cases[] = {
        {"150 summarize", Action::summarize, of150, ModelState::available, Hidden{}},
        {"150 rephrase", Action::rephrase, of150, ModelState::available, Enabled{}},
        {"19 rephrase", Action::rephrase, of19, ModelState::available, Hidden{}},
        {"20 rephrase", Action::rephrase, std::string(20, 'x'), ModelState::available, Enabled{}},
        {"not a text", Action::rephrase, std::nullopt, ModelState::available, Hidden{}},
        {"unsupported", Action::rephrase, of150, ModelState::unsupported, Hidden{}},
        {"off", Action::rephrase, of150, ModelState::appleIntelligenceOff, Disabled{"O modelo local está desligado."}},
        {"off but short", Action::summarize, of150, ModelState::appleIntelligenceOff, Hidden{}},
        {"not ready", Action::rephrase, of150, ModelState::modelNotReady,
         Disabled{"O modelo local ainda está sendo preparado."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visibility(c.action, c.text, c.model), c.visibility);
    }
}

TEST(TextAssist, namesOfTheClipboardActionsAndFailures)
{
    // Fatal on purpose, since the lines below index both entries.
    ASSERT_EQ(clipboardActions.size(), 2u);
    EXPECT_EQ(key(clipboardActions[0]), "Resumir");
    EXPECT_EQ(symbol(clipboardActions[0]), "text.append");
    EXPECT_EQ(key(clipboardActions[1]), "Reformular");
    EXPECT_EQ(symbol(clipboardActions[1]), "arrow.triangle.2.circlepath");
    EXPECT_EQ(message(Failure::other), "Não deu para gerar o texto.");
    EXPECT_EQ(message(Failure::contextExceeded), "O texto é longo demais para o modelo.");
}

TEST(TextAssist, thePromptIsTheTemplateAndTheClippedText)
{
    EXPECT_EQ(prompt(Action::grammar, "  abc \n"),
              "Corrija somente erros de gramática, ortografia e pontuação do texto abaixo. Não mude as palavras além "
              "do necessário nem o idioma.\n\nTEXTO:\nabc");
    EXPECT_TRUE(prompt(Action::translate, "olá", Language::english).starts_with("Traduza o texto abaixo para inglês,"));
    // The prompt clips its own input: 3100 letters add only 3000 to the length of the bare
    // template.
    EXPECT_EQ(prompt(Action::summarize, std::string(3100, 'x')).size(), prompt(Action::summarize, "").size() + 3000);
}

// In a field the model's state is judged before the length, and a short text disables the action
// with a hint instead of hiding it. Only an unsupported model hides it here.
TEST(TextAssist, aFieldGreysOutWhatTheModelOrTheTextCannotServe)
{
    // Two characters remain after trimming: enough for translate, too few for grammar and shorten.
    const std::string twoLetters = " \n ab \n";
    const Disabled shortText{"Escreva um pouco mais para usar esta ação."};
    const Disabled off{"O modelo local está desligado."};
    const Disabled notReady{"O modelo local ainda está sendo preparado."};
    struct Case {
        const char* name;
        Action action;
        std::string text;
        ModelState model;
        Visibility visibility;
    };
    // An empty text with the model off reports the model, not the missing length. For shorten the
    // boundary is 40 characters, with 39 still refused.
    const Case cases[] = {
        {"two letters translate", Action::translate, twoLetters, ModelState::available, Enabled{}},
        {"two letters grammar", Action::grammar, twoLetters, ModelState::available, shortText},
        {"two letters shorten", Action::shorten, twoLetters, ModelState::available, shortText},
        {"empty off", Action::translate, "", ModelState::appleIntelligenceOff, off},
        {"long off", Action::shorten, std::string(500, 'a'), ModelState::appleIntelligenceOff, off},
        {"empty not ready", Action::natural, "", ModelState::modelNotReady, notReady},
        {"unsupported", Action::shorten, std::string(500, 'a'), ModelState::unsupported, Hidden{}},
        {"forty shorten", Action::shorten, std::string(40, 'a'), ModelState::available, Enabled{}},
        {"thirty-nine shorten", Action::shorten, std::string(39, 'a'), ModelState::available, shortText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldVisibility(c.action, c.text, c.model), c.visibility);
    }
}

TEST(TextAssist, listsAndRawValues)
{
    EXPECT_EQ(std::vector(fieldActions.begin(), fieldActions.end()),
              (std::vector{Action::shorten, Action::natural, Action::grammar, Action::translate}));
    EXPECT_EQ(std::vector(scriptActions.begin(), scriptActions.end()),
              (std::vector{Action::shorten, Action::natural, Action::translate}));
    // Raw values must survive the round trip through the lookup. The displayed name "Resumir" is
    // not a raw value, so the next line finds no action for it.
    for (const Action each : allActions) EXPECT_EQ(action(rawValue(each)), each);
    EXPECT_EQ(action("Resumir"), std::nullopt);
    EXPECT_EQ(minCharacters(Action::natural), minRewrite);
    EXPECT_EQ(name(Failure::unsupportedLanguage), "unsupportedLanguage");
}

// Only a detected "pt" leads to English; an unknown language falls back to Portuguese like the
// others.
TEST(TextAssist, aPortugueseTextIsTranslatedIntoEnglishAndEveryOtherIntoPortuguese)
{
    EXPECT_EQ(translationTarget(std::string("pt")), Language::english);
    EXPECT_EQ(translationTarget(std::string("en")), Language::portuguese);
    EXPECT_EQ(translationTarget(std::string("es")), Language::portuguese);
    EXPECT_EQ(translationTarget(std::nullopt), Language::portuguese);
    EXPECT_NE(prompt(Action::translate, "x", Language::portuguese).find("para português do Brasil, mantendo"),
              std::string::npos);
}

// With the flag set, only the first 3000 characters are replaced and the remainder is appended to
// the result; without it the whole text goes.
TEST(TextAssist, takingAResultKeepsWhatWasNeverSent)
{
    // 5000 characters: the "a" and 2999 of the "b" were sent, so 4999 - 2999 = 2000 remain.
    // Leading blanks are trimmed before counting, otherwise three more would be left over.
    const std::string note = "a" + std::string(4999, 'b');
    EXPECT_EQ(replacing(note, "R", true), "R" + std::string(2000, 'b'));
    EXPECT_EQ(replacing(note, "R", false), "R");
    EXPECT_EQ(replacing("  \n" + note, "R", true), "R" + std::string(2000, 'b'));
    EXPECT_EQ(replacing(" x ", "R", false), "R");
}

// A preview that was already active does not survive a close or a change of item; the previous
// state passed as true makes that visible.
TEST(TextAssist, onlyAStartKeepsThePreviewActive)
{
    EXPECT_TRUE(previewActive(PreviewEvent::start, false));
    EXPECT_FALSE(previewActive(PreviewEvent::close, true));
    EXPECT_FALSE(previewActive(PreviewEvent::itemChanged, true));
}
