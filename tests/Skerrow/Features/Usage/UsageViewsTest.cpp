// The Usage tab over the real usage services, fed from fixtures at their edges (transcripts and Codex logs in a
// temporary home, the status line's report, the plan service's screenshot fixture), clicked like a user does.
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsagePageModel.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <filesystem>

Q_IMPORT_QML_PLUGIN(Skerrow_UsagePlugin)

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

using Kind = PlanUsageStatus::Kind;

// 2025-03-10T14:55:00Z: the transcripts' block runs.
const Date start{1741618500};

std::optional<RateLimits> statusLine(const std::string& name) { return RateLimits::parse(readFixture(name)); }

class UsageViewsTest : public ::testing::Test {
protected:
    UsageViewsTest()
    {
        harness.engine().rootContext()->setContextProperty("usageModel", &page);
        fs::create_directories(home.path() / "bin");
    }
    ~UsageViewsTest() override { root = nullptr; }

    Date now() const { return start + scheduler.now(); }

    QQuickItem* show()
    {
        root = harness.show("import QtQuick\nimport Skerrow.Usage\nUsageTab { model: usageModel }", 748, 246);
        EXPECT_TRUE(root);
        settle();
        return root;
    }
    /// Lets the first scan and the Codex read end, and the page draw.
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] { return usage.hasScanned() && !usage.isScanning() && !codex.isScanning(); }));
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    void shot(const char* name)
    {
        // Kept for a look when asked for.
        if (const char* folder = std::getenv("BRIMLET_USAGE_SHOTS")) {
            QDir().mkpath(folder);
            harness.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
        }
    }
    /// Whether the item is drawn: it and every parent visible.
    static bool drawn(QQuickItem* item) { return item && item->isVisible() && item->opacity() > 0; }
    QList<QQuickItem*> all(const char* name) { return test::allDrawn(root, QString::fromUtf8(name)); }
    QQuickItem* item(const char* name)
    {
        for (auto* candidate : all(name)) {
            if (drawn(candidate)) return candidate;
        }
        return nullptr;
    }
    QString text(const char* name)
    {
        auto* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    QStringList texts(const char* name)
    {
        QStringList out;
        for (auto* found : all(name)) {
            if (drawn(found)) out << found->property("text").toString();
        }
        return out;
    }
    void click(const char* name)
    {
        auto* target = item(name);
        ASSERT_TRUE(target) << name;
        const QPoint point = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, point);
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    /// The accessible name of the drawn item of that name.
    QString spoken(const char* name)
    {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(item(name));
        return access ? access->text(QAccessible::Name) : QString();
    }
    void writeTranscripts()
    {
        writeFile(home.path() / ".claude/projects/p/s.jsonl", readFixture("usage/transcript.jsonl"));
    }
    void noWarnings() { EXPECT_EQ(takeWarnings().join("\n").toStdString(), ""); }

    TempHome home;
    MemoryPreferences preferences;
    ManualScheduler scheduler;
    MemorySecretStore secrets;
    WebSession web{PlanUsageService::webConfiguration()};
    UsageService usage{UsageScanner::projectsFolder(home.path().string()), [this] { return now(); },
                       [] { return *Calendar::inTimeZone("UTC"); }};
    PlanUsageService plan{{preferences, scheduler, web, secrets, home.path().string(), [this] { return now(); }}};
    CodexUsageService codex{{preferences, web, home.path().string(), [this] { return now(); }}};
    int preferencesOpened = 0;
    UsagePageModel page{{.usage = usage,
                         .plan = plan,
                         .codex = codex,
                         .defaults = preferences,
                         .now = [this] { return now(); },
                         .calendar = [] { return *Calendar::inTimeZone("UTC"); },
                         .terminals = TerminalApps((home.path() / "bin").string()),
                         .home = home.path().string(),
                         .openPreferences = [this] { ++preferencesOpened; }}};
    DesignHarness harness{&preferences};
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(UsageViewsTest, withNothingTheEmptyStateOffersThePlanAndThereIsNoFooter)
{
    show();
    EXPECT_EQ(page.area(), "empty");
    EXPECT_TRUE(item("usageEmpty"));
    EXPECT_EQ(page.emptyActionTitle(), "Ver a % do plano");
    EXPECT_FALSE(item("usageFooter"));
    // The provider card still has its Claude line, without a figure.
    EXPECT_EQ(text("providerHeader"), "Por provedor");
    EXPECT_EQ(texts("providerValue"), QStringList{"sem dados"});
    EXPECT_FALSE(item("providerFill"));
    EXPECT_FALSE(item("providerFootnote"));
    shot("empty");

    // "Ver a % do plano" switches plan usage on and asks at once; without a login the page says so and offers
    // the terminal.
    click("fullAction");
    EXPECT_EQ(preferences.boolean(PlanUsageSettings::enabledKey), true);
    ASSERT_TRUE(waitUntil([&] { return plan.status().kind == Kind::noCredentials; }));
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_EQ(page.area(), "empty");
    EXPECT_EQ(page.emptyActionTitle(), "Abrir terminal");
    EXPECT_EQ(page.footer(), "plan");
    EXPECT_EQ(text("footerText"), "Faça login no Claude Code (terminal) para ver a %");
    EXPECT_FALSE(page.footerQuiet());
    EXPECT_TRUE(item("footerRefresh"));
    EXPECT_FALSE(item("footerShowPlan"));
    shot("no-login");
    noWarnings();
}

TEST_F(UsageViewsTest, aStatusLineReportDrawsTheRingsBesideTheLocalEstimatesFooter)
{
    page.setStatusLine(statusLine("usage/statusline-85.json"));
    show();
    EXPECT_EQ(page.area(), "rings");
    EXPECT_EQ(texts("ringFigure"), (QStringList{"85", "10"}));
    EXPECT_EQ(texts("ringTitle"), (QStringList{"Sessão", "Semana"}));
    const auto renewals = texts("ringRenewal");
    ASSERT_EQ(renewals.size(), 2);
    EXPECT_TRUE(renewals[0].startsWith("renova em ")) << renewals[0].toStdString();
    EXPECT_TRUE(spoken("ringSession").startsWith("Sessão, 85%, renova em ")) << spoken("ringSession").toStdString();
    EXPECT_EQ(spoken("ringWeek").left(12), "Semana, 10%,");
    EXPECT_FALSE(item("ringBadge"));
    EXPECT_FALSE(item("planRows"));
    EXPECT_EQ(texts("providerValue"), QStringList{"85%"});
    EXPECT_EQ(spoken("providerLine_claude"), "Claude, 85%");
    EXPECT_EQ(page.footer(), "local");
    EXPECT_EQ(text("footerText"), "Estimativa pelos registros locais do Claude Code");
    EXPECT_TRUE(page.footerQuiet());
    EXPECT_TRUE(item("footerShowPlan"));
    EXPECT_FALSE(item("footerRefresh"));
    shot("status-line");
    noWarnings();
}

TEST_F(UsageViewsTest, percentagesBeyondTheRangeAreClampedAndAPastResetIsZeroMinutes)
{
    // Above 100 is clamped by the reader, a negative value too, and a value that is no number leaves its window
    // out; a reset an hour ago reads as zero minutes.
    const std::string past = std::to_string(static_cast<long long>(start.secondsSince1970) - 3600);
    page.setStatusLine(RateLimits::parse(R"({"rate_limits":{"five_hour":{"used_percentage":150,"resets_at":)" + past +
                                         R"(},"seven_day":{"used_percentage":-5}}})"));
    show();
    EXPECT_EQ(texts("ringFigure"), (QStringList{"100", "0"}));
    EXPECT_EQ(texts("ringRenewal"), QStringList{"renova em 0 min"});
    EXPECT_FALSE(item("ringBadge"));
    EXPECT_EQ(texts("providerValue"), QStringList{"100%"});
    EXPECT_TRUE(item("providerLimitDot"));

    page.setStatusLine(RateLimits::parse(
        R"({"rate_limits":{"five_hour":{"used_percentage":"abc"},"seven_day":{"used_percentage":30}}})"));
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_EQ(texts("ringFigure"), (QStringList{"—", "30"}));
    EXPECT_EQ(page.rings()[0].toMap()["label"], "Sessão, sem dados");
    EXPECT_EQ(texts("providerValue"), QStringList{"30%"});
    shot("bad-input");
    noWarnings();
}

TEST_F(UsageViewsTest, transcriptsAloneShowTheTwoLocalCards)
{
    writeTranscripts();
    show();
    EXPECT_EQ(page.area(), "local");
    EXPECT_EQ(texts("localFigure"), (QStringList{"3,2 mil", "3,2 mil"}));
    EXPECT_EQ(texts("localOutput"), (QStringList{"53 de saída", "53 de saída"}));
    EXPECT_EQ(texts("localCaption"), (QStringList{"reinicia em 5 min", "últimos 7 dias"}));
    EXPECT_EQ(page.footer(), "local");
    shot("local");
    noWarnings();
}

TEST_F(UsageViewsTest, aPlanAnswerOnItsWayShowsTheProgressAndBuscando)
{
    plan.photoFixture(std::nullopt, {.kind = Kind::loading});
    show();
    EXPECT_EQ(page.area(), "loading");
    EXPECT_TRUE(item("usageProgress"));
    EXPECT_EQ(text("footerText"), "Buscando…");
    EXPECT_TRUE(page.footerQuiet());
    EXPECT_TRUE(item("footerRefresh"));
    noWarnings();
}

TEST_F(UsageViewsTest, theExpiredLoginsTerminalIsNeverReportedFoundWhenNoneIs)
{
    writeTranscripts();
    plan.photoFixture(std::nullopt, {.kind = Kind::expired});
    show();
    EXPECT_EQ(page.footer(), "expired");
    EXPECT_TRUE(item("footerWarning"));
    EXPECT_EQ(spoken("footerWarning"), "Aviso");
    EXPECT_EQ(text("footerText"), "Login do Claude Code vencido: rode o claude no terminal para renovar");
    EXPECT_TRUE(item("footerOpenTerminal"));
    EXPECT_TRUE(item("footerRefresh"));

    // No terminal on the search path.
    click("footerOpenTerminal");
    EXPECT_EQ(text("footerText"), "Terminal não encontrado; abra o Claude Code por conta própria.");
    shot("expired-no-terminal");

    // One that starts: the status comes back.
    const fs::path opened = home.path() / "opened";
    writeFile(home.path() / "bin/xterm", "#!/bin/sh\npwd > '" + opened.string() + "'\n");
    fs::permissions(home.path() / "bin/xterm", fs::perms::owner_all);
    click("footerOpenTerminal");
    EXPECT_EQ(text("footerText"), "Login do Claude Code vencido: rode o claude no terminal para renovar");
    EXPECT_TRUE(waitUntil([&] { return fs::exists(opened); }));
    EXPECT_EQ(readFile(opened), home.path().string() + "\n");

    // A terminal that does not start is as good as none.
    fs::permissions(home.path() / "bin/xterm", fs::perms::owner_read);
    EXPECT_FALSE(page.openTerminal());
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_EQ(text("footerText"), "Terminal não encontrado; abra o Claude Code por conta própria.");
    // The page entering again forgets the failure.
    page.disappeared();
    page.appeared();
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_EQ(text("footerText"), "Login do Claude Code vencido: rode o claude no terminal para renovar");
    noWarnings();
}

TEST_F(UsageViewsTest, thePlansFiguresWithItsFurtherWindowsAndTheStarsOfTheSeason)
{
    const PlanUsage usageReply{{{"five_hour", "Sessão", 42, start + 7500},
                                {"seven_day", "Semanal", 96, start + 3 * 86400},
                                {"seven_day_opus", "Opus semanal", 99.5, start + 2 * 86400 + 4 * 3600},
                                {"model:x", "X semanal", 30, std::nullopt}}};
    plan.photoFixture(usageReply, {.kind = Kind::ok});
    preferences.set(SeasonLooks::choiceKey, "vice");
    show();
    EXPECT_EQ(page.area(), "rings");
    EXPECT_EQ(texts("ringFigure"), (QStringList{"42", "96"}));
    EXPECT_EQ(texts("ringRenewal"), (QStringList{"renova em 2 h 5 min", "renova em 3 d 0 h"}));
    EXPECT_EQ(texts("planRowHeading"), (QStringList{"Opus semanal 100% usado", "X semanal 30% usado"}));
    EXPECT_EQ(texts("planRowRenewal"), QStringList{"renova em 2 d 4 h"});
    ASSERT_TRUE(item("planRowLimit"));
    EXPECT_EQ(all("planRowLimit").size(), 2);
    EXPECT_EQ(page.planRows()[0].toMap()["fill"], "danger");
    EXPECT_EQ(page.planRows()[1].toMap()["fill"], "accent");
    EXPECT_EQ(page.footer(), "plan");
    EXPECT_EQ(text("footerText"), "Atualizado agora · a cada 5 min");
    // The stars of the season: beside the plan rows and the provider's figure, with their footnote.
    EXPECT_TRUE(page.starsShown());
    EXPECT_TRUE(item("providerFootnote"));
    EXPECT_EQ(page.providerRows()[0].toMap()["stars"], 2);
    EXPECT_EQ(page.planRows()[0].toMap()["stars"], 5);
    shot("plan-vice");

    // An hour later the age hands over to the clipboard's label.
    scheduler.advance(3600);
    page.tick();
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_EQ(text("footerText"), "Atualizado há 1 h · a cada 5 min");

    // Switched off, the stars and their footnote go.
    preferences.set(ViceLook::starsKey, false);
    page.preferencesChanged();
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_FALSE(page.starsShown());
    EXPECT_FALSE(item("providerFootnote"));
    noWarnings();
}

TEST_F(UsageViewsTest, suspensionHidesThePlanFiguresTheServiceStillHolds)
{
    preferences.set(PlanUsageSettings::enabledKey, true);
    const PlanUsage usageReply{
        {{"five_hour", "Sessão", 42, std::nullopt}, {"seven_day_opus", "Opus semanal", 30, std::nullopt}}};
    plan.photoFixture(usageReply, {.kind = Kind::ok});
    // The screenshot override stands in for the preference only while set.
    plan.photoFixture(usageReply, {.kind = Kind::off});
    show();
    EXPECT_EQ(page.area(), "empty");
    EXPECT_EQ(page.planRows().size(), 0);
    noWarnings();
}

TEST_F(UsageViewsTest, codexWindowsAddTheirLineAndTheSettingsOpenFromTheCard)
{
    writeFile(home.path() / ".codex/sessions/2025/03/10/rollout.jsonl",
              R"({"timestamp":"2025-03-10T14:00:00Z","type":"event_msg","payload":{"type":"token_count",)"
              R"("rate_limits":{"primary":{"used_percent":120,"window_minutes":300},)"
              R"("secondary":{"used_percent":55,"window_minutes":10080}}}})"
              "\n");
    show();
    ASSERT_TRUE(waitUntil([&] { return page.providerRows().size() == 2; }));
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_EQ(texts("providerValue"), (QStringList{"sem dados", "100%"}));
    EXPECT_EQ(page.providerRows()[1].toMap()["label"], "Codex, 100%");
    EXPECT_EQ(page.providerRows()[1].toMap()["colour"], "success");
    noWarnings();
}

TEST_F(UsageViewsTest, theTicksReadCodexAgainAndNothingIsWorkedOutWhileClosedOrGone)
{
    show();
    const auto scanned = codex.lastScan();
    ASSERT_TRUE(scanned);
    scheduler.advance(30);
    page.tick();
    EXPECT_TRUE(waitUntil([&] { return !codex.isScanning(); }));
    EXPECT_GT(*codex.lastScan(), *scanned);

    // The island closed, nothing is worked out, and no tick reads Codex.
    int changes = 0;
    QObject::connect(&page, &UsagePageModel::changed, [&] { ++changes; });
    page.setOpen(false);
    EXPECT_FALSE(page.isActive());
    page.setStatusLine(statusLine("usage/statusline-85.json"));
    const auto closedScan = codex.lastScan();
    scheduler.advance(30);
    page.tick();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(codex.lastScan(), closedScan);
    // Opened again on the tab, the page is drawn anew with what came meanwhile, and reads again.
    page.setOpen(true);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(page.area(), "rings");
    EXPECT_TRUE(waitUntil([&] { return !codex.isScanning() && !usage.isScanning(); }));
    EXPECT_NE(codex.lastScan(), closedScan);
    // The page gone, nothing is worked out.
    const int seen = changes;
    page.disappeared();
    page.setStatusLine(std::nullopt);
    EXPECT_EQ(changes, seen);
    noWarnings();
}

TEST_F(UsageViewsTest, theUsageStarsLightAsGivenAndPulseOnlyWhenAllFiveAre)
{
    root = harness.show("import QtQuick\nimport Skerrow.Usage\nRow {\n"
                        "    UsageStars { objectName: \"five\"; lit: 5 }\n"
                        "    UsageStars { objectName: \"four\"; lit: 4 }\n}",
                        200, 20);
    ASSERT_TRUE(root);
    QQuickItem* five = findItem(root, "five");
    QQuickItem* four = findItem(root, "four");
    const QList<QQuickItem*> stars = test::allDrawn(four, "usageStar");
    ASSERT_EQ(stars.size(), 5);
    const QColor lit = harness.theme().palette()->viceStar();
    const QColor off = harness.theme().palette()->viceStarOff();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stars[i]->property("color").value<QColor>(), i < 4 ? lit : off) << i;

    // All five lit fade towards 0.55 and back; four stay still.
    EXPECT_TRUE(five->property("pulse").toBool());
    EXPECT_FALSE(four->property("pulse").toBool());
    EXPECT_TRUE(waitUntil([&] { return five->opacity() < 0.9; }));
    EXPECT_EQ(four->opacity(), 1);
    // Reduced motion stops the fade at full opacity.
    harness.options().setReduceMotion(true);
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_FALSE(five->property("pulse").toBool());
    EXPECT_EQ(five->opacity(), 1);
    noWarnings();
}
