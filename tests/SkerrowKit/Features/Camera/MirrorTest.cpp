/*
 * Checks the rules behind the camera mirror and its photos, with no camera or disk. Access and the
 * visible tab decide whether the camera runs, a countdown leads up to the shot, and the folder and
 * name rules decide where the picture goes. The last test covers the names of another kind of
 * picture, built from slugs. Folder checks take the existence test as a function, so a set of
 * paths plays the disk.
 */
#include "SkerrowKit/Features/Camera/Mirror.h"
#include "SkerrowKit/Features/Camera/PhotoCountdown.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Features/Camera/PhotoPlan.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;

namespace {

Date at(const Calendar& calendar, Calendar::Components wall) { return *calendar.date(wall); }

}  // namespace

TEST(Mirror, photoNamesUseTheZonesWallClockWithAsciiDigits)
{
    const Calendar saoPaulo = *Calendar::inTimeZone("America/Sao_Paulo");
    const Calendar tokyo = *Calendar::inTimeZone("Asia/Tokyo");
    const Date morning = at(saoPaulo, {2025, 3, 7, 9, 5, 3});
    EXPECT_EQ(Mirror::photoFileName(morning, saoPaulo), "Skerrow-2025-03-07 09.05.03.jpg");
    EXPECT_EQ(Mirror::photoFileName(at(saoPaulo, {2025, 3, 7, 0, 30, 0}), saoPaulo), "Skerrow-2025-03-07 00.30.00.jpg");
    // In March 2025 Tokyo is twelve hours ahead of São Paulo, so the same instant is named
    // 21.05.03.
    EXPECT_EQ(Mirror::photoFileName(morning, tokyo), "Skerrow-2025-03-07 21.05.03.jpg");
}

TEST(Mirror, aTakenNameGetsANumberBeforeItsExtension)
{
    EXPECT_EQ(Mirror::numberedPhotoName("Skerrow-2025-03-07 09.05.03.jpg", 2), "Skerrow-2025-03-07 09.05.03 2.jpg");
    // A name without an extension gets the number at its end.
    EXPECT_EQ(Mirror::numberedPhotoName("photo", 3), "photo 3");
}

TEST(Mirror, screensAndTheCameraRule)
{
    EXPECT_EQ(Mirror::screen(Mirror::Access::notDetermined), Mirror::Screen::explain);
    EXPECT_EQ(Mirror::screen(Mirror::Access::granted), Mirror::Screen::live);
    EXPECT_EQ(Mirror::screen(Mirror::Access::denied), Mirror::Screen::denied);
    // With no choice stored, the picture is mirrored.
    EXPECT_TRUE(Mirror::isMirrored(std::nullopt));
    EXPECT_FALSE(Mirror::isMirrored(false));

    // A local enum is enough here, as the rule only compares the two tabs for equality.
    enum class Tab { home, shortcuts };
    using A = Mirror::Access;
    // The camera runs only when both flags are set, access is granted and the tabs match. Each
    // case below breaks one of these conditions.
    EXPECT_TRUE(Mirror::cameraOn(true, true, Tab::shortcuts, A::granted, Tab::shortcuts));
    EXPECT_FALSE(Mirror::cameraOn(true, true, Tab::home, A::granted, Tab::shortcuts));
    EXPECT_FALSE(Mirror::cameraOn(true, true, Tab::home, A::notDetermined, Tab::home));
    EXPECT_FALSE(Mirror::cameraOn(true, false, Tab::home, A::granted, Tab::home));
    EXPECT_FALSE(Mirror::cameraOn(false, true, Tab::home, A::granted, Tab::home));
}

TEST(PhotoCountdown, countsDownToFireAndCancelsOnlyWhileCounting)
{
    using P = PhotoCountdown::Phase;
    PhotoCountdown countdown;
    countdown.start(3);
    std::vector<PhotoCountdown::State> seen{countdown.state};
    for (int i = 0; i < 3; ++i) {
        countdown.tick();
        seen.push_back(countdown.state);
    }
    // The state after start already shows 3, and the tick at 1 goes straight to fire, so no
    // counting state with 0 is seen.
    EXPECT_EQ(seen,
              (std::vector<PhotoCountdown::State>{{P::counting, 3}, {P::counting, 2}, {P::counting, 1}, {P::fire, 0}}));
    // Once it fires the shot can no longer be cancelled; finish returns it to idle, where a
    // further tick does nothing.
    EXPECT_FALSE(countdown.cancel());
    EXPECT_EQ(countdown.state.phase, P::fire);
    countdown.finish();
    countdown.tick();
    EXPECT_EQ(countdown.state.phase, P::idle);

    // With no seconds to count, zero or negative, start fires at once without a tick.
    for (const int seconds : {0, -2}) {
        countdown.start(seconds);
        EXPECT_EQ(countdown.state.phase, P::fire) << seconds;
    }
    countdown.start(5);
    EXPECT_TRUE(countdown.cancel());
    EXPECT_EQ(countdown.state.phase, P::idle);
}

TEST(PhotoFolder, defaultPrefersBrimletAndFallsBackForAGoneChoice)
{
    const auto existing = [](std::set<std::string> paths) {
        // The set is captured by copy because the returned function outlives the parameter.
        return [paths](const std::string& path) { return paths.contains(path); };
    };
    // Brimlet is the answer even when neither folder exists; Skerrow is used only when it is there
    // and Brimlet is not.
    EXPECT_EQ(PhotoFolder::defaultFolder("/p", existing({})), "/p/Brimlet");
    EXPECT_EQ(PhotoFolder::defaultFolder("/p", existing({"/p/Skerrow"})), "/p/Skerrow");
    EXPECT_EQ(PhotoFolder::defaultFolder("/p", existing({"/p/Skerrow", "/p/Brimlet"})), "/p/Brimlet");

    const auto only = existing({"/chosen"});
    // The flag tells that a chosen folder is gone, so it stays false when nothing was chosen
    // although the same default is returned.
    EXPECT_EQ(PhotoFolder::resolve(std::nullopt, "/d", only), (PhotoFolder::Resolved{"/d", false}));
    EXPECT_EQ(PhotoFolder::resolve("/chosen", "/d", only), (PhotoFolder::Resolved{"/chosen", false}));
    EXPECT_EQ(PhotoFolder::resolve("/gone", "/d", only), (PhotoFolder::Resolved{"/d", true}));
}

TEST(PhotoPlan, slugsFoldAccentsAndKeepEmptyPieces)
{
    EXPECT_EQ(PhotoPlan::fileName("Início", "Modo escuro", "pt-BR"), "inicio-modo-escuro-pt-br.png");
    // The empty middle piece keeps its place, which leaves two hyphens in a row.
    EXPECT_EQ(PhotoPlan::fileName("Timer", "", "en"), "timer--en.png");
    // The arrow takes three bytes in UTF-8 but becomes a single hyphen.
    EXPECT_EQ(PhotoPlan::slug("a→b"), "a-b");
}
