/*
 * Plans service steps from the enabled modules and names them for the log without touching a
 * service; a step holds only a row index, so it must be read against the same rows the plan was
 * made from.
 */
#include "SkerrowKit/Island/ModulePass.h"

namespace skerrow::ModulePass {

std::vector<Step> plan(const ModuleSet& modules, bool servicesLive, std::span<const Row> rows)
{
    std::vector<Step> steps;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        // The way down is decided before servicesLive is looked at; an enabled row that has to
        // wait gets no step.
        if (!modules.isEnabled(row.module)) steps.push_back({index, row.whenOff});
        else if (servicesLive || row.startsBeforeLive) steps.push_back({index, Verb::start});
    }
    return steps;
}

std::string name(const Step& step, std::span<const Row> rows)
{
    const char* verb = step.verb == Verb::start ? "start" : step.verb == Verb::suspend ? "suspend" : "stop";
    return verb + std::string(rows[step.row].name);
}

}  // namespace skerrow::ModulePass
