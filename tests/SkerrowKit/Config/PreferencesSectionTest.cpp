/*
 * Checks the settings sections: their raw names, sidebar groups, search and the selection.
 * matches() decides for one section and query, and the helper found() runs it over allCases, so
 * expected results are written in that order. uniqueMatch and filteredGroups give two more views
 * of a search, one for jumping to a section and one for the sidebar. Selection also remembers the
 * direction of the last move.
 */
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Config/SettingsPreview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace skerrow;
using namespace skerrow::PreferencesView;

namespace {

std::vector<std::string> names(const std::vector<Section>& sections)
{
    std::vector<std::string> out;
    for (Section section : sections) out.emplace_back(rawValue(section));
    return out;
}

std::vector<std::string> found(std::string_view query)
{
    std::vector<Section> hits;
    for (Section section : allCases) {
        if (matches(section, query)) hits.push_back(section);
    }
    return names(hits);
}

}  // namespace

TEST(PreferencesSection, rawValuesRoundTripAndNothingElseIsASection)
{
    for (Section section : allCases) {
        EXPECT_EQ(fromRawValue(rawValue(section)), section);
        // index() must be the position in allCases; both have to change together when a section is
        // added or moved.
        EXPECT_EQ(allCases[index(section)], section);
    }
    for (const char* raw : {"", "General", "home", "agents ", "closedisland"})
        EXPECT_EQ(fromRawValue(raw), std::nullopt) << raw;
    for (std::string_view id : SettingsPreview::sectionIDs) EXPECT_TRUE(fromRawValue(id)) << id;
}

TEST(PreferencesSection, theGroupsFlattenToTheSidebarOrder)
{
    std::vector<Section> flat;
    // Comparing the joined groups with allCases proves that no section is missing, repeated or out
    // of order.
    for (const Group& group : groups()) flat.insert(flat.end(), group.sections.begin(), group.sections.end());
    EXPECT_EQ(flat, std::vector<Section>(allCases.begin(), allCases.end()));
    ASSERT_EQ(groups().size(), 4u);
    EXPECT_EQ(groups()[0].heading, std::nullopt);
    EXPECT_EQ(groups()[1].heading, "Ilha");
    EXPECT_EQ(groups()[2].heading, "Funções");
    EXPECT_EQ(groups()[3].heading, std::nullopt);
}

TEST(PreferencesSection, theModulesKeywordsEndWithEveryModule)
{
    const auto words = keywords(Section::modules);
    // Five words of the section's own plus one for each of the 19 modules, so a new module changes
    // this sum.
    ASSERT_EQ(words.size(), 5u + 19u);
    EXPECT_EQ(words.front(), "Módulos");
    EXPECT_EQ(found("ligar os que"), (std::vector<std::string>{"modules"}));
    EXPECT_EQ(keywords(Section::appearance).back(), "Escolher imagem\u2026") << "one ellipsis character";
}

TEST(PreferencesSection, searchFindsSectionsByTheirLabels)
{
    struct Case {
        const char* query;
        std::vector<std::string> sections;
    };
    const std::vector<std::string> all = found("");
    // Case and accents are ignored, so SESSAO finds a label written with accents. Tabs and spaces
    // around the query are cut, while the query that ends in a newline is expected to find
    // nothing.
    const Case cases[] = {
        {"cronometro", {"timer"}},
        {"FONES", {"now"}},
        {"espelho", {"mirror"}},
        {"SESSAO", {"general"}},
        {"claude", {"agents", "privacy"}},
        {"privacidade", {"privacy", "about"}},
        {" \t ordem\t ", {"tabs"}},
        {"abas", {"modules", "tabs"}},
        {"zzz", {}},
        {"ilha\n", {}},
    };
    EXPECT_EQ(all.size(), 14u);
    EXPECT_EQ(found(" \t "), all) << "blank after trimming finds everything";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(found(c.query), c.sections);
    }
}

TEST(PreferencesSection, onlyAUniqueMatchChoosesASection)
{
    // A section is chosen when exactly one matches. Two matches, none, or a blank query, which
    // matches all 14, give nullopt.
    EXPECT_EQ(uniqueMatch("cronometro"), Section::timer);
    EXPECT_EQ(uniqueMatch("Câmera"), std::nullopt) << "mirror and privacy";
    EXPECT_EQ(uniqueMatch(""), std::nullopt);
    EXPECT_EQ(uniqueMatch("   "), std::nullopt);
    EXPECT_EQ(uniqueMatch("nada disso"), std::nullopt);
}

TEST(PreferencesSection, filteredGroupsDropEmptyGroupsWithTheirHeadings)
{
    const auto privacy = filteredGroups("privacidade");
    ASSERT_EQ(privacy.size(), 1u);
    EXPECT_EQ(privacy[0].heading, std::nullopt);
    EXPECT_EQ(names(privacy[0].sections), (std::vector<std::string>{"privacy", "about"}));

    // The two hits lie in different groups, so two groups remain, each cut down to its matching
    // section. The first keeps its heading.
    const auto claude = filteredGroups("claude");
    ASSERT_EQ(claude.size(), 2u);
    EXPECT_EQ(claude[0].heading, "Funções");
    EXPECT_EQ(names(claude[0].sections), (std::vector<std::string>{"agents"}));

    EXPECT_TRUE(filteredGroups("zzz").empty());
    EXPECT_EQ(filteredGroups(""), groups());
}

TEST(PreferencesSection, theSelectionKnowsWhichWayItMoved)
{
    Selection selection;
    EXPECT_EQ(selection, (Selection{Section::general, true}));
    struct Step {
        Section to;
        bool forward;
    };
    // The rows share one selection, so each direction is relative to the row before. Going from
    // about back to general is false, the next move to privacy is true, and picking now a second
    // time leaves forward true.
    const Step steps[] = {
        {Section::tabs, true},     {Section::now, true},     {Section::now, true},      {Section::about, true},
        {Section::general, false}, {Section::privacy, true}, {Section::modules, false},
    };
    for (const Step& step : steps) {
        selection.pick(step.to);
        EXPECT_EQ(selection, (Selection{step.to, step.forward})) << rawValue(step.to);
    }
}
