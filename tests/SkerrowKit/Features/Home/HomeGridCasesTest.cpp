// Runs every case of tests/fixtures/Home/grid-cases.json: a stored grid, an island size, one operation and what
// it must give.
#include "tests/SkerrowKit/Features/Home/GridNotation.h"
#include "tests/support/TestSupport.h"

#include "SkerrowKit/Features/Home/HomeGrid.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using nlohmann::json;

namespace {

// get throws on an entry that is not a string, so a malformed fixture fails the test instead of
// being converted.
std::vector<std::string> strings(const json& list)
{
    std::vector<std::string> out;
    for (const auto& value : list) out.push_back(value.get<std::string>());
    return out;
}

// Uses EXPECT because gtest's ASSERT macros can only return from void functions. An unknown name
// is recorded as a failure, and music stands in so that the case can go on.
HomeWidget widgetNamed(const json& value)
{
    const auto widget = HomeWidgetInfo::fromRawValue(value.get<std::string>());
    EXPECT_TRUE(widget) << value;
    return widget.value_or(HomeWidget::music);
}

IslandSize sizeNamed(const json& value)
{
    const auto size = IslandSizes::fromRawValue(value.get<std::string>());
    EXPECT_TRUE(size) << value;
    return size.value_or(IslandSize::normal);
}

// Keeps the order of the fixture, which the layout operations receive as the order of the enabled
// widgets.
HomeWidgets widgetsOf(const json& list)
{
    std::vector<HomeWidget> widgets;
    for (const auto& name : list) widgets.push_back(widgetNamed(name));
    return HomeWidgets(widgets);
}

/// The case's input as stored preference text, or nothing when it stores none.
std::optional<std::string> inputText(const json& entry, const json& shared)
{
    // Raw text comes first, so a case can supply text that card notation cannot express, such as
    // an unreadable grid. The contains() checks must precede the lookups: operator[] on a const
    // json does not check for a missing key.
    if (entry.contains("text")) return entry["text"].get<std::string>();
    if (!entry.contains("grid")) return std::nullopt;
    // A string names an entry in the fixture's shared grids; anything else is the list of cards
    // itself. Both branches are references into the fixture, so nothing is copied.
    const json& grid = entry["grid"].is_string() ? shared.at(entry["grid"].get<std::string>()) : entry["grid"];
    return GridNotation::storedText(GridNotation::cards(strings(grid)));
}

// "unchanged" compares with the grid as it was read, not with the fixture's cards, so anything
// reading itself altered is not blamed on the operation.
std::vector<std::string> expectedCards(const json& expect, const HomeGrid& input)
{
    if (expect.value("unchanged", false)) return GridNotation::texts(input.items);
    return strings(expect.at("items"));
}

std::vector<std::string> spanTexts(const std::vector<CardSpan>& spans)
{
    std::vector<std::string> out;
    for (const auto span : spans) out.push_back(GridNotation::text(span));
    return out;
}

// Runs one case. Operations that build or read a grid themselves come first and return; the others
// share one grid read from the input. It returns void so that a failed ASSERT leaves this case
// only and the loop in the test goes on to the next.
void run(const json& entry, const json& shared)
{
    const std::string op = entry.at("op");
    const json& expect = entry.at("expect");
    const auto text = inputText(entry, shared);
    const IslandSize size = entry.contains("size") ? sizeNamed(entry["size"]) : IslandSize::normal;
    // Used only when reading stored text; the operations take the island size instead.
    const int columns = entry.value("columns", HomeGrid::legacyColumns);

    if (op == "default") {
        const auto grid = HomeGrid::defaultLayout(size, widgetsOf(entry.at("widgets")));
        EXPECT_EQ(GridNotation::texts(grid.items), strings(expect.at("items")));
        return;
    }
    if (op == "resolve") {
        // The text may be absent here, which stands for a user with no stored grid.
        const auto grid = HomeGrid::resolve(text, widgetsOf(entry.at("widgets")), size,
                                            sizeNamed(entry.at("legacyIsland")));
        EXPECT_EQ(GridNotation::texts(grid.items), strings(expect.at("items")));
        return;
    }
    if (op == "read") {
        const auto grid = HomeGrid::fromStored(text, columns);
        if (expect.value("unreadable", false)) {
            // The message is evaluated only when the check fails, that is when there is a grid, so
            // the dereference never meets an empty result.
            EXPECT_FALSE(grid) << "read as " << grid->stored();
        } else {
            ASSERT_TRUE(grid);
            EXPECT_EQ(GridNotation::texts(grid->items), strings(expect.at("items")));
        }
        return;
    }

    const auto read = HomeGrid::fromStored(text, columns);
    ASSERT_TRUE(read) << "the case's grid is unreadable: " << text.value_or("<nothing>");
    // Operations work on this copy while *read keeps the input for the "unchanged" and equality
    // checks.
    HomeGrid grid = *read;

    if (op == "stored") {
        EXPECT_EQ(grid.stored(), expect.at("text").get<std::string>());
    } else if (op == "placed") {
        const auto placement = grid.placed(size);
        EXPECT_EQ(GridNotation::texts(placement.items), strings(expect.at("items")));
        // Widgets that found no place are compared in order too, not just as a set.
        std::vector<HomeWidget> outside;
        for (const auto& name : expect.at("outside")) outside.push_back(widgetNamed(name));
        EXPECT_EQ(placement.outside, outside);
        EXPECT_EQ(grid, *read) << "placing changed the grid";
    } else if (op == "sync") {
        grid.sync(widgetsOf(entry.at("widgets")), size);
        EXPECT_EQ(GridNotation::texts(grid.items), expectedCards(expect, *read));
    } else if (op == "add") {
        grid.add(widgetNamed(entry.at("widget")), size);
        EXPECT_EQ(GridNotation::texts(grid.items), expectedCards(expect, *read));
    } else if (op == "move") {
        const bool changed = grid.move(widgetNamed(entry.at("widget")), entry.at("col"), entry.at("row"), size);
        EXPECT_EQ(changed, expect.at("changed").get<bool>());
        EXPECT_EQ(GridNotation::texts(grid.items), expectedCards(expect, *read));
    } else if (op == "resize") {
        const HomeWidget widget = widgetNamed(entry.at("widget"));
        const CardSpan span = GridNotation::span(entry.at("span").get<std::string>());
        // Taken before the resize in place, since both must start from the same grid for the
        // comparison below to mean anything.
        const HomeGrid copy = grid.resizedReflow(widget, span, size);
        const bool changed = grid.resizeReflow(widget, span, size);
        EXPECT_EQ(changed, expect.at("changed").get<bool>());
        EXPECT_EQ(GridNotation::texts(grid.items), expectedCards(expect, *read));
        EXPECT_EQ(copy, grid) << "the copying resize differs";
    } else if (op == "reachable") {
        EXPECT_EQ(spanTexts(grid.reachableSpans(widgetNamed(entry.at("widget")), size)), strings(expect.at("spans")));
    } else if (op == "step") {
        const auto span = grid.step(widgetNamed(entry.at("widget")), entry.at("by"), size);
        // A null span in the fixture means that no step is possible, which differs from a step
        // that gives the same span.
        if (expect.at("span").is_null()) {
            EXPECT_EQ(span, std::nullopt);
        } else {
            EXPECT_EQ(span, GridNotation::span(expect.at("span").get<std::string>()));
        }
    } else if (op == "fillGaps") {
        EXPECT_EQ(GridNotation::texts(HomeGrid::fillingGaps(grid.items, size)), strings(expect.at("items")));
    } else {
        // A misspelt operation fails here; without this branch the case would pass with nothing
        // checked.
        ADD_FAILURE() << "unknown operation " << op;
    }
}

}  // namespace

TEST(HomeGridCases, everyCaseOfTheFixture)
{
    const auto fixture = json::parse(test::readFixture("Home/grid-cases.json"));
    const json& shared = fixture.at("grids");
    // An empty list would let the loop, and so the test, pass without running a case.
    ASSERT_FALSE(fixture.at("cases").empty());
    for (const auto& entry : fixture.at("cases")) {
        // Adds the case's name to each failure reported while it runs, including those from the
        // helpers.
        SCOPED_TRACE(entry.at("name").get<std::string>());
        run(entry, shared);
    }
}
