#include "Skerrow/Features/Usage/UsageService.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <memory>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

class UsageServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path transcript = home.path() / ".claude" / "projects" / "p" / "s.jsonl";
        writeFile(transcript, readFixture("usage/transcript.jsonl"));
    }

    std::unique_ptr<UsageService> make()
    {
        return std::make_unique<UsageService>(
            UsageScanner::projectsFolder(home.path().string()), [this] { return clock; },
            [] { return *Calendar::inTimeZone("UTC"); });
    }

    TempHome home;
    Date clock{1741618500};  // 2025-03-10T14:55:00Z
};

}  // namespace

TEST_F(UsageServiceTest, aRefreshScansInTheBackgroundAndPublishesTheSummary)
{
    auto made = make();
    UsageService& service = *made;
    std::vector<bool> scanningSeen;
    QObject::connect(&service, &UsageService::changed, [&] { scanningSeen.push_back(service.isScanning()); });
    EXPECT_FALSE(service.summary());
    EXPECT_FALSE(service.hasScanned());

    service.refresh(false);
    EXPECT_TRUE(service.isScanning());
    ASSERT_TRUE(waitUntil([&] { return service.hasScanned(); }));
    EXPECT_FALSE(service.isScanning());
    EXPECT_EQ(scanningSeen, (std::vector<bool>{true, false}));
    ASSERT_TRUE(service.summary());
    EXPECT_EQ(*service.summary(), (UsageSummary{Date{1741600800}, Date{1741618800}, 3165, 53, 3165, 53}));
}

TEST_F(UsageServiceTest, refreshesComeAtMostOnceIn20SecondsUnlessForced)
{
    auto made = make();
    UsageService& service = *made;
    int scans = 0;
    QObject::connect(&service, &UsageService::changed, [&] { scans += service.isScanning() ? 1 : 0; });
    service.refresh(false);
    service.refresh(true);  // refused: one runs
    ASSERT_TRUE(waitUntil([&] { return service.hasScanned(); }));
    EXPECT_EQ(scans, 1);

    clock = clock + 20;
    service.refresh(false);
    EXPECT_EQ(scans, 1);
    service.refresh(true);
    EXPECT_EQ(scans, 2);
    ASSERT_TRUE(waitUntil([&] { return !service.isScanning(); }));
    clock = clock + 20.5;
    service.refresh(false);
    EXPECT_EQ(scans, 3);
    ASSERT_TRUE(waitUntil([&] { return !service.isScanning(); }));
}

TEST_F(UsageServiceTest, withoutTranscriptsTheSummaryIsAllZeros)
{
    fs::remove_all(home.path() / ".claude");
    auto made = make();
    UsageService& service = *made;
    service.refresh(false);
    ASSERT_TRUE(waitUntil([&] { return service.hasScanned(); }));
    EXPECT_EQ(service.summary(), UsageSummary{});
}
