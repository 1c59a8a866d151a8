/*
 * Checks the sample content a PreviewScene gives to the island preview. The fixture holds one
 * IslandPreviewModel over a preferences store in a temporary home, and each test builds a scene on
 * it, so the preview ends up pointing at a home the scene owns. The first test reads the card
 * models directly, once per language; the second loads the QML preview and searches the drawn
 * items for the same texts. The scene has to stay alive for as long as the preview is used.
 */
#include "Skerrow/Shell/PreviewScene.h"
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace skerrow;

namespace {

/// Every text drawn under `root`, delegates included.
QStringList texts(QQuickItem* root)
{
    QStringList found;
    // Declared as std::function because the lambda calls itself by name, which one declared with
    // auto could not do.
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        // A hidden item ends the walk there, so nothing below it is collected either.
        if (item->isVisible()) {
            const QVariant text = item->property("text");
            // An item without a text property gives an invalid QVariant, which fails the type
            // check and adds nothing.
            if (text.typeId() == QMetaType::QString && !text.toString().isEmpty()) found << text.toString();
            // Visual children are followed, not QObject children: delegates hang in the visual
            // tree under their parent item.
            for (QQuickItem* child : item->childItems()) walk(child);
        }
    };
    walk(root);
    return found;
}

}  // namespace

class PreviewSceneTest : public testing::Test {
protected:
    // The clock lambda captures the fixture, so a scene must not outlive the test that made it.
    std::unique_ptr<PreviewScene> scene(const QString& language)
    {
        return std::make_unique<PreviewScene>(PreviewScene::Context{.preview = preview,
                                                                    .defaults = preferences.preferences(),
                                                                    .scheduler = *scheduler,
                                                                    .now = [this] { return now; },
                                                                    .language = language});
    }

    // Declaration order matters from here on: the store needs the temporary folder, and the
    // preview needs the store and the scheduler.
    test::TempHome home;
    PreferencesStore preferences{(home.configFolder() / "preferences.json").string()};
    std::shared_ptr<test::ManualScheduler> scheduler = std::make_shared<test::ManualScheduler>();
    IslandPreviewModel preview{preferences, scheduler, {1920, 1080}, [] { return false; }};
    // A fixed time keeps what the scene shows independent of the day the test runs.
    Date now{1'800'000'000};
};

TEST_F(PreviewSceneTest, eachShowingPlacesTheSceneInTheInterfacesLanguage)
{
    struct Case {
        QString language;
        QString project;
    };
    // English with or without a region gives the English project name; es-ES is neither English
    // nor Portuguese and gets the Portuguese one.
    for (const Case& c : {Case{"pt-BR", "loja-online"}, Case{"en-GB", "online-store"}, Case{"en", "online-store"},
                          Case{"es-ES", "loja-online"}}) {
        SCOPED_TRACE(c.language.toStdString());
        // Each round drops its scene at the end, so the next one starts from a new scene on the
        // same preview model.
        const auto made = scene(c.language);
        preview.appeared();
        ASSERT_EQ(preview.home(), &made->home());
        EXPECT_EQ(preview.nowPlayingValue().toMap().value("title"), "Noite de Verão");
        EXPECT_TRUE(preview.nowPlayingValue().toMap().value("playing").toBool());

        AgentsCardModel* agents = made->home().agentsCard();
        ASSERT_NE(agents, nullptr);
        // No QML layout gives this card a size here, so the test sets one before it reads the
        // rows.
        agents->setWidth(400);
        agents->setHeight(200);
        // An assertion rather than an expectation, since front() below must not run on an empty
        // list.
        ASSERT_FALSE(agents->rows().isEmpty());
        EXPECT_EQ(agents->rows().front().toMap().value("project"), c.project) << "the waiting session leads";
        UsageCardModel* usage = made->home().usageCard();
        ASSERT_NE(usage, nullptr);
        ASSERT_EQ(usage->rows().size(), 1);
        EXPECT_EQ(usage->rows().front().toMap().value("value").toDouble(), 42);
        // The two largest cards of the standard Home, which showed empty without a model.
        MusicCardModel* music = made->home().musicCard();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->title(), "Noite de Verão");
        EXPECT_TRUE(music->playing());
        CalendarCardModel* calendar = made->home().calendarCard();
        ASSERT_NE(calendar, nullptr);
        calendar->setWidth(400);
        calendar->setHeight(200);
        EXPECT_TRUE(calendar->granted());
        EXPECT_FALSE(calendar->rows().isEmpty());
    }
    // The user's own preferences only ever get read.
    EXPECT_TRUE(preferences.preferences().keys().empty());
}

TEST_F(PreviewSceneTest, thePreviewDrawsTheSceneOnItsHomeWithoutAWarning)
{
    DisplayOptions options;
    Theme theme{preferences.preferences(), options};
    const auto made = scene("pt-BR");
    QQuickView view;
    // Initial properties have to be set before setSource creates the root, so its bindings see the
    // model from their first evaluation.
    view.setInitialProperties({{"model", QVariant::fromValue<QObject*>(&preview)}});
    view.setSource(QUrl("qrc:/qt-project.org/imports/Skerrow/Island/qml/IslandPreview.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.rootObject()->setWidth(520);
    view.resize(520, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Polls because the texts may appear some time after the window is exposed. The project name
    // must be a whole text of its own, while the song title may be part of a longer one, hence the
    // join.
    ASSERT_TRUE(test::waitUntil([&] {
        const QStringList drawn = texts(view.rootObject());
        return drawn.contains("loja-online") && drawn.join(" ").contains("Noite de Verão");
    })) << texts(view.rootObject()).join(" | ").toStdString();
    // Taken last, so that warnings from both loading and drawing are included.
    const QStringList warnings = test::takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}
