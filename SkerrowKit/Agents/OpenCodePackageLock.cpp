/*
 * Reads and edits a package lock as JSON so that the root package names the plugin package. The
 * test accepts any of the four dependency kinds, while the edit writes to "dependencies" alone,
 * which is enough for the test to pass afterwards.
 */
#include "SkerrowKit/Agents/OpenCodePackageLock.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

namespace skerrow::OpenCodePackageLock {
namespace {

using nlohmann::json;

/// OpenCode reads every kind of dependency of the root package.
constexpr const char* dependencyKinds[] = {"dependencies", "devDependencies", "peerDependencies",
                                           "optionalDependencies"};

/// The member `key` of `value`, made an object where it is missing or something else.
json& objectAt(json& value, const char* key)
{
    // Indexing inserts a null for a missing key, which the next line turns into an object. A
    // member of another type is replaced, and its content is lost.
    json& member = value[key];
    if (!member.is_object()) member = json::object();
    return member;
}

}  // namespace

bool listsPackage(std::string_view lock)
{
    const auto root = parseJSONObject(lock);
    if (!root) return false;
    const auto packages = root->find("packages");
    if (packages == root->end() || !packages->is_object()) return false;
    const auto own = packages->find("");
    if (own == packages->end() || !own->is_object()) return false;
    for (const char* kind : dependencyKinds) {
        const auto listed = own->find(kind);
        if (listed != own->end() && listed->is_object() && listed->contains(package)) return true;
    }
    return false;
}

std::string listingPackage(const std::optional<std::string>& lock)
{
    auto root = lock ? parseJSONObject(*lock) : std::nullopt;
    if (!root) return std::string(ofItsOwn);
    // An entry already in "dependencies" has its version range overwritten with "*".
    objectAt(objectAt(objectAt(*root, "packages"), ""), "dependencies")[std::string(package)] = "*";
    return prettyJSON(*root) + "\n";
}

}  // namespace skerrow::OpenCodePackageLock
