/*
 * Checks how screenshots are found and announced: which folder to look in, which file names count
 * as captures, which captures are recent or newly arrived, and what the activity item says. The
 * functions work on plain strings and lists of path, date and capture flag, so no test touches the
 * disk. Dates are set relative to one fixed moment.
 */
#include "SkerrowKit/Features/Screenshots/Screenshots.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date now{1'800'000'000};

// A larger `ago` makes an older file.
Screenshots::File capture(std::string path, TimeInterval ago, bool isCapture = true)
{
    return {std::move(path), now - ago, isCapture};
}

}  // namespace

TEST(Screenshots, folder)
{
    // Surrounding whitespace is trimmed, and a blank setting counts as none, which falls back to
    // the Desktop. A leading ~ stands for the home folder.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "/home/u/Desktop"}, {"   \n", "/home/u/Desktop"},
        {"~/Shots", "/home/u/Shots"},      {"/Volumes/Data/Shots", "/Volumes/Data/Shots"},
        {"  /mnt/shots \t", "/mnt/shots"},
    };
    for (const auto& [stored, folder] : cases) {
        SCOPED_TRACE(stored.value_or("<none>"));
        EXPECT_EQ(Screenshots::folder(stored, "/home/u"), folder);
    }
}

TEST(Screenshots, whatCountsAsACapture)
{
    // The second value says whether the folder is dedicated to captures. If so, the name need not
    // look like a screenshot, so holiday.jpg counts there and not elsewhere. The type still
    // matters: a gif is refused in a dedicated folder, and so is a name starting with a dot.
    // Extensions match in either case.
    const std::tuple<std::string, bool, bool> cases[] = {
        {"Screenshot from 2025-01-01 10-00-00.png", false, true},
        {"Captura de tela de 2025-01-01 10-00-00.png", false, true},
        {"Screenshot_20250101_100000.PNG", false, true},
        {"2025-01-01-100000_1920x1080_scrot.png", false, true},
        {"Screenshots are fun.png", false, false},
        {"holiday.jpg", false, false},
        {"holiday.jpg", true, true},
        {"scan.HEIC", true, true},
        {"page.pdf", true, true},
        {"Screenshot.gif", true, false},
        {"Screenshot.mov", false, false},
        {".Screenshot.png", true, false},
    };
    for (const auto& [name, dedicated, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Screenshots::isCapture(name, dedicated), expected);
    }
}

TEST(Screenshots, recentNewestFirst)
{
    std::vector<Screenshots::File> files;
    // Ages run from 100 for 0.png down to 89 for 11.png, so the files are added oldest first.
    for (int i = 0; i < 12; ++i) files.push_back(capture("/s/" + std::to_string(i) + ".png", 100 - i));
    // The newest file of all, but not a capture, so it must not appear.
    files.push_back(capture("/s/photo.png", 0, false));
    // Both ties share their age of 95 with 5.png, and equal dates keep the order of the input. The
    // list stops at ten, which leaves out 0.png to 3.png.
    files.push_back(capture("/s/tie-a.png", 95));
    files.push_back(capture("/s/tie-b.png", 95));
    const auto recent = Screenshots::recent(files);
    EXPECT_EQ(recent, (std::vector<std::string>{"/s/11.png", "/s/10.png", "/s/9.png", "/s/8.png", "/s/7.png",
                                                "/s/6.png", "/s/5.png", "/s/tie-a.png", "/s/tie-b.png", "/s/4.png"}));
}

TEST(Screenshots, arrivalAfterTheLastSeen)
{
    const std::vector<Screenshots::File> files = {capture("/s/old.png", 100), capture("/s/a.png", 5),
                                                  capture("/s/b.png", 2), capture("/s/c.png", 2),
                                                  capture("/s/photo.png", 1, false)};
    // Of b and c, equally new, the first in the list is taken. The photo is newer but not a
    // capture.
    EXPECT_EQ(Screenshots::arrived(files, now - 50)->path, "/s/b.png");
    // Only a strictly later date counts as an arrival, so a capture seen once is not announced
    // again.
    EXPECT_EQ(Screenshots::arrived(files, now - 2), std::nullopt);
    EXPECT_EQ(Screenshots::newestDate(files), now - 2);
    EXPECT_EQ(Screenshots::newestDate({capture("/s/photo.png", 1, false)}), std::nullopt);
}

TEST(Screenshots, activity)
{
    const ActivityItem item = Screenshots::activity("/home/u/Pictures/Screenshots/a.png", now);
    EXPECT_EQ(item.id, "screenshot");
    EXPECT_EQ(item.kind, ActivityKind::screenshot);
    EXPECT_EQ(item.title, "Print salvo");
    EXPECT_EQ(item.detail, "/home/u/Pictures/Screenshots/a.png");
    EXPECT_EQ(item.symbol, "camera.viewfinder");
    EXPECT_EQ(item.tone, ActivityTone::accent);
    // The item lasts four seconds from the time passed in.
    EXPECT_EQ(item.expires, now + 4);
    EXPECT_FALSE(item.wide);
    EXPECT_EQ(item.progress, std::nullopt);
}
