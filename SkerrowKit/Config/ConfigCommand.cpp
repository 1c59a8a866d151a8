/*
 * Maps each config word to one step on the file and turns the outcome into a Result; nothing is
 * printed here. Where a command counts its words, it does so before the step starts, so a wrong
 * count never touches the file. Steps that read or write the file run inside guarded, which turns
 * what they throw into code 3.
 */
#include "SkerrowKit/Config/ConfigCommand.h"

#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace skerrow::ConfigCommand {
namespace {

Result usageResult() { return {2, {}, std::string(usage)}; }

Result ok(std::string output) { return {0, std::move(output), {}}; }

/// Runs a step that may fail: its message (or the failure's description) becomes the error of code 3.
Result guarded(const std::function<Result()>& step)
{
    // Catches what derives from std::exception, as ConfigError and ConfigFileFailure do, and
    // passes on their own wording.
    try {
        return step();
    } catch (const std::exception& failure) {
        return {3, {}, failure.what()};
    }
}

Result get(const std::vector<std::string>& keys, const std::string& url)
{
    const nlohmann::json object = SkerrowConfig::load(url).jsonObject();
    if (keys.empty()) return ok(prettyJSON(object));
    const std::string& key = keys.front();
    const auto& valid = SkerrowConfig::validKeys;
    // Checked before at() below, whose own exception would show a library message instead of the
    // list of valid keys.
    if (std::find(valid.begin(), valid.end(), key) == valid.end()) {
        std::string message = "Chave desconhecida: " + key + ". Chaves válidas: ";
        for (std::size_t i = 0; i < valid.size(); ++i) message += (i ? ", " : "") + std::string(valid[i]);
        return {3, {}, message + "."};
    }
    return ok(compactJSON(object.at(key)));
}

}  // namespace

Result run(const std::vector<std::string>& arguments, const std::string& url, Date now)
{
    if (arguments.empty()) return usageResult();
    const std::string& command = arguments.front();
    const std::vector<std::string> own(arguments.begin() + 1, arguments.end());

    if (command == "path") return ok(url);
    if (command == "schema") return ok(SkerrowConfig::describe());
    if (command == "validate") {
        return guarded([&] {
            SkerrowConfig::load(url);
            return ok("ok");
        });
    }
    if (command == "get") {
        if (own.size() > 1) return usageResult();
        return guarded([&] { return get(own, url); });
    }
    if (command == "set") {
        if (own.size() != 2) return usageResult();
        return guarded([&] {
            // Load, change and write share one lock, so another writer that takes it can't slip in
            // between and have its change lost. A throw from load or setting comes before the
            // write, which then doesn't happen.
            SkerrowConfig::withLock(url, [&] {
                const SkerrowConfig changed = SkerrowConfig::load(url).setting(own[0], own[1]);
                SkerrowConfig::writeUnlocked(changed, url, now);
            });
            return ok("ok");
        });
    }
    if (command == "reset") {
        if (!own.empty()) return usageResult();
        return guarded([&] {
            // Starts from the defaults without loading the old file, so one that can't be parsed
            // doesn't stop a reset.
            SkerrowConfig::withLock(url, [&] { SkerrowConfig::writeUnlocked(SkerrowConfig(), url, now); });
            return ok("ok");
        });
    }
    if (command == "undo") {
        if (!own.empty()) return usageResult();
        return guarded([&] {
            SkerrowConfig::undo(url);
            return ok("ok");
        });
    }
    return usageResult();
}

}  // namespace skerrow::ConfigCommand
