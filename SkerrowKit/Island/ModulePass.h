#pragma once

#include "SkerrowKit/Island/ModuleSet.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What one module pass does to the services: for each service, in the order of its rows, its start when its
/// module is enabled and its way down otherwise. Starts wait until the services are live, except for a row that
/// starts before; the ways down always run. Every service takes a repeated start or stop in its stride.
namespace ModulePass {

enum class Verb { start, suspend, stop };

/// One service in the pass.
struct Row {
    AppModule module;
    /// The service's name in the log, as in "startBattery".
    std::string_view name;
    /// How the service goes when its module is off.
    Verb whenOff = Verb::stop;
    /// Started while the services are not live yet, too.
    bool startsBeforeLive = false;
};

struct Step {
    /// The index of the step's row.
    std::size_t row;
    Verb verb;

    bool operator==(const Step&) const = default;
};

std::vector<Step> plan(const ModuleSet& modules, bool servicesLive, std::span<const Row> rows);

/// The step's name for the log, as in "stopGitHub".
std::string name(const Step& step, std::span<const Row> rows);

}  // namespace ModulePass
}  // namespace skerrow
