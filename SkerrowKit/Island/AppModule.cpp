/*
 * Answers questions about a module by reading its row in the constexpr table, so a changed row
 * changes the answers here without an edit. Title and detail pass through L() on each call, while
 * the raw name and symbol are returned as views of the table's literals.
 */
#include "SkerrowKit/Island/AppModule.h"

#include "SkerrowKit/Island/AppModuleRow.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::AppModules {

std::optional<AppModule> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto module) { return row(module).raw; });
}

std::string title(AppModule module) { return L(row(module).title); }

std::string detail(AppModule module) { return L(row(module).detail); }

std::string_view rawValue(AppModule module) { return row(module).raw; }

std::string_view symbol(AppModule module) { return row(module).symbol; }

bool defaultOn(AppModule module) { return row(module).defaultOn; }

bool needsPermission(AppModule module) { return row(module).needsPermission; }

std::string storageKey(AppModule module)
{
    // A legacy key wins over the built one: ask gives "askIslandEnabled", while media gives
    // "module.media".
    const AppModuleRow& r = row(module);
    return r.legacyKey.empty() ? "module." + std::string(r.raw) : std::string(r.legacyKey);
}

std::vector<AppModule> dependencies(AppModule module) { return row(module).dependencies; }

std::optional<IslandTab> tab(AppModule module) { return row(module).tab; }

std::vector<HomeWidget> widgets(AppModule module) { return row(module).widgets; }

}  // namespace skerrow::AppModules
