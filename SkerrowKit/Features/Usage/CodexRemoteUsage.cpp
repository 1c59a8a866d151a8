/*
 * Reads the Codex login, turns the server's reply into plan windows and decides when to ask again.
 * A window of the reply is first rewritten to the field names of a log record, so
 * CodexUsage::window can read it like one. A request goes through shouldFetch, begin and then
 * finish, which must be given the generation that begin returned. The in-flight mark set by begin
 * is cleared by finish or reset, and until then shouldFetch refuses another request.
 */
#include "SkerrowKit/Features/Usage/CodexRemoteUsage.h"

#include "SkerrowKit/Features/Usage/CodexUsage.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace skerrow {
namespace {

using Json = nlohmann::json;

const Json* member(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

/// The first of two names that is present, whatever its value.
const Json* eitherMember(const Json& object, const char* key, const char* otherwise)
{
    const Json* value = member(object, key);
    return value ? value : member(object, otherwise);
}

bool isNumber(const Json* value) { return value && (value->is_number() || value->is_boolean()); }

/// The server's window in the shape of a log record: its length in minutes and its renewal as a time.
Json logShaped(Json window, Date now)
{
    // A length already in minutes wins. Seconds are rounded, not cut, because the title looks for
    // whole hours: 17990 s gives 300 and reads "5 h", where 299 would read "299 min". Zero or
    // negative seconds leave the window without a length.
    if (!member(window, "window_minutes")) {
        const Json* seconds = member(window, "limit_window_seconds");
        if (isNumber(seconds) && seconds->get<double>() > 0) {
            window["window_minutes"] = std::round(seconds->get<double>() / 60);
        }
    }
    // A "resets_at" that is present, even as null, keeps both fallbacks out. An absolute
    // "reset_at" is preferred to a delay.
    if (!member(window, "resets_at")) {
        if (const Json* at = member(window, "reset_at"); isNumber(at)) {
            window["resets_at"] = *at;
        } else if (const Json* after = member(window, "reset_after_seconds"); isNumber(after)) {
            // The delay counts from the caller's clock: 600 s at now = 1000 gives 1600.
            window["resets_at"] = now.secondsSince1970 + after->get<double>();
        }
    }
    return window;
}

std::optional<PlanUsage::Window> remoteWindow(const Json* value, const std::string& id, Date now)
{
    // The null test has to come before the copy below, which dereferences the pointer.
    if (!value || !value->is_object()) return std::nullopt;
    const Json shaped = logShaped(*value, now);
    return CodexUsage::window(&shaped, id);
}

}  // namespace

std::string CodexRemoteUsage::endpoint()
{
    return "https://" + std::string(BRIMLET_CODEX_HOST) + "/backend-api/wham/usage";
}

std::optional<CodexRemoteUsage::Auth> CodexRemoteUsage::parseAuth(std::string_view bytes)
{
    const auto root = parseJSONObject(bytes);
    if (!root) return std::nullopt;
    const Json* tokens = member(*root, "tokens");
    if (!tokens || !tokens->is_object()) return std::nullopt;
    const Json* token = member(*tokens, "access_token");
    if (!token || !token->is_string() || token->get_ref<const std::string&>().empty()) return std::nullopt;
    Auth auth{token->get<std::string>(), std::nullopt};
    const Json* account = member(*tokens, "account_id");
    // Only the token is required; a missing, empty or mistyped account leaves the login usable
    // without one.
    if (account && account->is_string() && !account->get_ref<const std::string&>().empty()) {
        auth.accountID = account->get<std::string>();
    }
    return auth;
}

std::optional<std::vector<PlanUsage::Window>> CodexRemoteUsage::parse(std::string_view body, Date now)
{
    const auto reply = parseJSONObject(body);
    if (!reply) return std::nullopt;
    // Presence decides, not content: a "rate_limit" of null hides a good "rate_limits", and the
    // reply then gives nothing.
    const Json* limits = eitherMember(*reply, "rate_limit", "rate_limits");
    if (!limits || !limits->is_object()) return std::nullopt;
    std::vector<PlanUsage::Window> windows;
    if (auto primary = remoteWindow(eitherMember(*limits, "primary_window", "primary"), "codex-primary", now)) {
        windows.push_back(std::move(*primary));
    }
    // Each window stands alone, so a reply with just this one still succeeds.
    if (auto secondary = remoteWindow(eitherMember(*limits, "secondary_window", "secondary"), "codex-secondary", now)) {
        windows.push_back(std::move(*secondary));
    }
    if (windows.empty()) return std::nullopt;
    return windows;
}

bool CodexRemoteState::shouldFetch(bool enabled, bool force, UsageRefreshInterval interval, Date now) const
{
    if (!enabled || inFlight) return false;
    // A block holds back a forced fetch too, and is over once now reaches its end.
    if (blockedUntil && *blockedUntil > now) return false;
    // Force counts in manual mode alone; the other intervals go by the due time whether forced or
    // not.
    if (interval == UsageRefreshInterval::manual) return force;
    const auto due = UsageRefreshIntervals::nextFetch(interval, fetchedAt, blockedUntil, now);
    return due && *due <= now;
}

std::uint64_t CodexRemoteState::begin()
{
    inFlight = true;
    return generation;
}

bool CodexRemoteState::finish(const Outcome& outcome, std::uint64_t answered, bool enabled, Date now)
{
    // This test must come before the mark is cleared. Suppose a request begins at generation 0, a
    // reset raises it to 1 and a second request begins: the late answer to the first must not end
    // the second.
    if (answered != generation) return false;
    inFlight = false;
    if (!enabled) return false;
    switch (outcome.kind) {
    case Outcome::Kind::ok:
        windows = outcome.windows;
        fetchedAt = now;
        blockedUntil.reset();
        break;
    // The earlier windows and their fetch time stay, so the last good figures outlive a rate
    // limit.
    case Outcome::Kind::rateLimited: blockedUntil = outcome.until; break;
    case Outcome::Kind::noLogin:
    case Outcome::Kind::failed:
        // The old windows go, and the attempt is timed like a success, so nextFetch is given the
        // time of the failure.
        windows.clear();
        fetchedAt = now;
        break;
    }
    return true;
}

void CodexRemoteState::reset()
{
    windows.clear();
    fetchedAt.reset();
    blockedUntil.reset();
    inFlight = false;
    // Raised and never set back to zero, so an answer still under way no longer matches in finish.
    ++generation;
}

}  // namespace skerrow
