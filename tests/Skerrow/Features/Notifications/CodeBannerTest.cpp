// The code banner over the real service, clicked with pointer events; a grab goes to the screenshot folder when
// one is given.
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/SkerrowKit/Features/Notifications/StoreFixture.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Runs the QML code banner in a window of the design harness and checks what it shows and what its
// buttons do. The first test goes the whole way: a message is written to a fixture store, the real
// service reads it, the banner appears, and clicks on it reach the service's copy and dismiss. The
// second drives the banner's content by itself, with counters in place of a service. Both fill
// root from the harness before they look up an item by its object name, since the lookups search
// below root.
Q_IMPORT_QML_PLUGIN(Skerrow_NotificationsPlugin)

using namespace skerrow;
using namespace skerrow::test;

namespace {

class CodeBannerTest : public ::testing::Test {
protected:
    QQuickItem* item(const char* name) { return findItem(root, name); }
    // Sends a real left click to the middle of the item, in window coordinates, so the item has to
    // be laid out and reachable by the pointer. A missing item fails the test, but the assertion
    // leaves this helper, not its caller.
    void click(const char* name)
    {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void screenshot(const char* name)
    {
        // Without the variable nothing is grabbed or written.
        if (const char* folder = std::getenv("SKERROW_SCREENSHOTS")) {
            harness.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
        }
    }

    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(CodeBannerTest, copiesAndDismissesTheCodeOnShow)
{
    TempHome home;
    const std::string path = MessagesDatabase::defaultPath(home.path().string());
    const Date now{1800000000};
    {
        StoreFixture store(path, messageSchema);
        // Dated one second before now, in nanoseconds since the reference date. The space inside
        // the number is part of the case: 482 913 has to come out as 482913.
        store.message("Seu código é 482 913", {}, static_cast<std::int64_t>((now - 1).sinceReference()) * 1000000000LL);
    }
    std::vector<std::string> copies;
    // The clock is fixed, the copied codes land in a vector instead of the clipboard, and an hour
    // between polls leaves the read at start as the one this test sees.
    MessagesCodeService service({.now = [&] { return now; },
                                 .database = MessagesDatabase{.path = path},
                                 .copySecret = [&](const std::string& code) { copies.push_back(code); },
                                 .pollInterval = 3600});
    // Set before the QML loads, because the banner's otp binding looks up codes by this name.
    harness.engine().rootContext()->setContextProperty("codes", &service);
    root = harness.show("import QtQuick\nimport Skerrow.Notifications\n"
                        "Column { width: 440; spacing: 8\n"
                        "  OneTimeCodeBanner { objectName: \"banner\"; width: parent.width; otp: codes }\n"
                        "  Rectangle { objectName: \"page\"; width: parent.width; height: 40; color: \"gray\" } }",
                        460, 160);
    ASSERT_TRUE(root);
    EXPECT_FALSE(item("banner")->isVisible());
    EXPECT_EQ(item("page")->y(), 0) << "no code, no gap";
    EXPECT_FALSE(root->findChild<QObject*>(QStringLiteral("codeText"))) << "and nothing of the banner made";

    service.start();
    ASSERT_TRUE(waitUntil([&] { return item("banner")->isVisible(); }));
    EXPECT_EQ(item("codeText")->property("text").toString(), "482913");
    // The column puts the page below the banner and a gap of 8, so y above 40 means the banner has
    // taken up room of its own.
    EXPECT_TRUE(waitUntil([&] { return item("page")->y() > 40; }));
    click("copyButton");
    EXPECT_EQ(copies, std::vector<std::string>{"482913"});
    EXPECT_TRUE(service.copied());
    click("dismissButton");
    // The column skips a hidden item and its spacing, which brings the page back to 0.
    EXPECT_TRUE(waitUntil([&] { return !item("banner")->isVisible() && item("page")->y() == 0; }));
    EXPECT_EQ(service.code(), "");
}

TEST_F(CodeBannerTest, theContentKeepsAnEightDigitCodeOnOneLine)
{
    // The handlers stand in for a service: they count the clicks, and copying also turns copied
    // on, as the second screenshot needs.
    root = harness.show("import QtQuick\nimport Skerrow.Notifications\n"
                        "OneTimeCodeBannerContent { width: 440; code: \"48291374\"; copied: false\n"
                        "  property int copies: 0; property int dismissals: 0\n"
                        "  onCopy: { copies++; copied = true } onDismiss: dismissals++ }",
                        460, 80);
    ASSERT_TRUE(root);
    QQuickItem* code = item("codeText");
    ASSERT_TRUE(code);
    // Both checks are needed: a code cut short with an ellipsis would still fill a single line.
    EXPECT_EQ(code->property("lineCount").toInt(), 1);
    EXPECT_FALSE(code->property("truncated").toBool());
    EXPECT_EQ(item("copyButton")->property("height").toReal(), 28);
    EXPECT_EQ(item("dismissButton")->property("height").toReal(), 28);
    screenshot("code-banner");
    click("copyButton");
    EXPECT_EQ(root->property("copies").toInt(), 1);
    EXPECT_TRUE(waitUntil([&] { return root->property("copied").toBool(); }));
    screenshot("code-banner-copied");
    click("dismissButton");
    EXPECT_EQ(root->property("dismissals").toInt(), 1);
    EXPECT_TRUE(takeWarnings().isEmpty());
}
