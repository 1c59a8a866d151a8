/*
 * Works out what a module costs while the island rests, words that cost for the settings, and
 * counts or bulk-sets the module switches. `of` picks the kind and interval from the module's row
 * and falls back on `atRest`, which asks a default polling policy about each reading. `label`
 * turns the result into a localised line, with `duration` wording the interval. The tally
 * functions only read the given `ModuleSet` and return plain values, so storing new flags is left
 * to the caller.
 */
#include "SkerrowKit/Config/ModuleCost.h"

#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Localization.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>

namespace skerrow {
namespace {

using Reading = PollingPolicy::Reading;

/// The most frequent of the readings that still run at rest; idle when none does. The Codex logs count only while
/// they are read.
ModuleCost atRest(std::initializer_list<Reading> readings, bool codexSessions)
{
    const PollingPolicy rest;
    std::optional<double> shortest;
    for (const Reading reading : readings) {
        if (reading == Reading::codexSessions && !codexSessions) continue;
        const auto interval = rest.interval(reading);
        if (interval.isStopped()) continue;
        // `value_or` makes the first running reading its own starting value: intervals of 60 and
        // then 5 give 60, then 5. If every reading is skipped or stopped, `shortest` stays empty
        // and the cost is idle.
        shortest = std::min(shortest.value_or(*interval.seconds), *interval.seconds);
    }
    return shortest ? ModuleCost::polls(*shortest) : ModuleCost::idle();
}

std::string decimalMark(std::string_view locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(std::string(locale).c_str()), status);
    // A failed locale lookup falls back on a point, as an empty symbol does below, so the number
    // keeps a separator.
    if (U_FAILURE(status)) return ".";
    std::string mark;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(mark);
    return mark.empty() ? "." : mark;
}

}  // namespace

ModuleCost ModuleCost::of(AppModule module, bool codexSessions, bool pairedSharing)
{
    const AppModuleRow& row = AppModules::row(module);
    // The order decides: a wake source hides any poll, and a module's own poll hides its rest
    // readings.
    if (!row.wakesOn.empty()) return wakes(row.wakesOn);
    if (row.ownPoll > 0) return polls(row.ownPoll);
    const ModuleCost cost = atRest(row.restReadings, codexSessions);
    // Paired sharing listens for the computers that follow this one's sessions.
    if (module == AppModule::agents && cost.kind == Kind::polls && pairedSharing) {
        // Only a polling cost is widened, so agents with no reading at rest stay idle even with
        // sharing on.
        return pollsAndLocalNetwork(cost.interval);
    }
    return cost;
}

std::string ModuleCost::label() const
{
    switch (kind) {
    case Kind::polls: return L("Em repouso: a cada %@", duration(interval, AppLocale::current()));
    case Kind::pollsAndLocalNetwork:
        return L("Em repouso: a cada %@ e escuta na rede local", duration(interval, AppLocale::current()));
    case Kind::idle: return L("Nada em repouso");
    case Kind::wakes: return L("Nada em repouso; acorda a cada %@", L(wakesOn));
    }
    return L("Nada em repouso");
}

std::string ModuleCost::duration(double seconds, std::string_view locale)
{
    // 300 gives 5 min, while 90 is no whole number of minutes and stays 90 s.
    if (seconds >= 60 && std::fmod(seconds, 60) == 0) {
        return L("%ld min", static_cast<long long>(seconds / 60));
    }
    std::string number = formatted("%g", {seconds});
    if (const auto point = number.find('.'); point != std::string::npos) number.replace(point, 1, decimalMark(locale));
    // The number takes the locale's mark; the rest of the localised format stays as it is.
    std::string format = L("%g s");
    // The number is already text here, so the placeholder has to take text instead of a double.
    if (const auto at = format.find("%g"); at != std::string::npos) format.replace(at, 2, "%@");
    return formatted(format, {number});
}

int ModuleTally::enabledCount(const ModuleSet& modules)
{
    return static_cast<int>(std::count_if(AppModules::allCases.begin(), AppModules::allCases.end(),
                                          [&](AppModule module) { return modules.flag(module); }));
}

std::map<AppModule, bool> ModuleTally::allOn(const ModuleSet& modules)
{
    std::map<AppModule, bool> flags;
    for (const AppModule module : AppModules::allCases) {
        // A module that needs a permission takes its present switch, so the bulk switch never
        // turns one on.
        flags[module] = !AppModules::needsPermission(module) || modules.flag(module);
    }
    return flags;
}

std::map<AppModule, bool> ModuleTally::allOff()
{
    std::map<AppModule, bool> flags;
    for (const AppModule module : AppModules::allCases) flags[module] = false;
    return flags;
}

}  // namespace skerrow
