#pragma once

#include "Skerrow/Features/Calendar/CalendarService.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <filesystem>

namespace skerrow::test {

/// A calendar service over a vdir folder in a temporary home, with a clock and a scheduler moved by hand.
struct CalendarFolder {
    explicit CalendarFolder(Date start) : now(start)
    {
        std::filesystem::create_directories(root / "trabalho");
        writeFile(root / "trabalho" / "displayname", "Trabalho\n");
    }

    /// Writes an event file the way a sync tool does: elsewhere first, then renamed into the folder.
    void add(const std::string& name, const std::string& event)
    {
        const auto staged = home.path() / (name + ".part");
        writeFile(staged, "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Teste//PT\n" + event + "END:VCALENDAR\n");
        std::filesystem::rename(staged, root / "trabalho" / (name + ".ics"));
    }

    /// Chooses the folder and waits for the first read.
    void grant()
    {
        defaults.set(CalendarService::folderKey, root.string());
        QSignalSpy read(&service, &CalendarService::reloaded);
        service.setActive(true);
        EXPECT_TRUE(waitUntil([&] { return read.count() > 0; }));
    }

    /// Runs `step` and waits until it has published a read of the folder.
    template <typename Step>
    bool reloadsAfter(Step step)
    {
        QSignalSpy read(&service, &CalendarService::reloaded);
        step();
        return waitUntil([&] { return read.count() > 0; });
    }

    TempHome home;
    std::filesystem::path root = home.path() / "calendars";
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    Date now;
    std::vector<std::optional<std::string>> chooserStarts;
    std::function<std::optional<std::string>()> answer = [] { return std::nullopt; };
    /// When set, the chooser keeps its answer for `answerNow`, as a dialog answers later.
    bool answersLater = false;
    std::function<void(std::optional<std::string>)> answerNow;
    CalendarService service{{
        .defaults = defaults,
        .scheduler = scheduler,
        .clock = [this] { return now; },
        .chooseFolder =
            [this](const std::optional<std::string>& start, std::function<void(std::optional<std::string>)> done) {
                chooserStarts.push_back(start);
                if (answersLater) answerNow = std::move(done);
                else done(answer());
            },
        .suggestedFolder = (home.path() / "data" / "calendars").string(),
    }};
};

inline std::string timed(const std::string& uid, const std::string& title, const std::string& start,
                         const std::string& end, const std::string& extra = "")
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nSUMMARY:" + title + "\nDTSTART:" + start + "\nDTEND:" + end + "\n" + extra +
           "END:VEVENT\n";
}

}  // namespace skerrow::test
