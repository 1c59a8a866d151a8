// The walk of a new feature in ARCHITECTURE.md, compiled and run as it stands: its service's header and its lines
// of the composition root, in a graph of the test's own.
#include "Skerrow/Features/Quotes/QuotesService.h"

#include "Skerrow/Island/IslandActivities.h"
#include "SkerrowKit/Island/AppModule.h"

#include "tests/Skerrow/Island/TestIsland.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;

namespace {

/// The walk's lines where a graph can take them after its own: the member, its making (the walk's line ends the
/// list with a comma), its reports and its row of the module pass, whose module is the timer's here, as the walk's
/// new module is no case of this build.
class GraphWithQuotes : public ServiceGraph {
public:
    explicit GraphWithQuotes(Context context)
        : ServiceGraph(std::move(context)),
#include "step2.inc"
          m_end(true)
    {
#define quotes timer
#include "step3.inc"
#include "step4.inc"
#undef quotes
    }

private:
#include "step1.inc"
    bool m_end;
};

class NewFeatureWalkTest : public test::IslandGraphTest {
protected:
    static bool showsAQuote(ServiceGraph& graph)
    {
        const auto& items = graph.islandActivities().queue().items();
        return std::any_of(items.begin(), items.end(), [](const ActivityItem& item) { return item.id == "quote"; });
    }
};

TEST_F(NewFeatureWalkTest, theWalksFeatureReportsWhileItsModuleIsOn)
{
    GraphWithQuotes graph(test::graphContext(preferences, notifications, scheduler));
    EXPECT_FALSE(showsAQuote(graph)) << "nothing starts before the services are live";
    graph.startServices();
    EXPECT_TRUE(showsAQuote(graph));

    const std::string timerSwitch = AppModules::storageKey(AppModule::timer);
    preferences.set(timerSwitch, false);
    graph.applyPreferences({timerSwitch});
    EXPECT_FALSE(showsAQuote(graph)) << "the module off stops the feature, which withdraws its quote";
}

}  // namespace
