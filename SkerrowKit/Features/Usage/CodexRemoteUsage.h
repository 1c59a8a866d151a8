#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The Codex windows asked of the Codex account's server, with the login the Codex CLI keeps.
namespace CodexRemoteUsage {

/// Bool preference; off unless stored as true.
inline constexpr std::string_view enabledKey = PlanUsageSettings::codexRemoteKey;
/// The usage resource of the Codex account's server, on the host set by the build (BRIMLET_CODEX_HOST). Tests send
/// it to a server of their own through the web session.
std::string endpoint();
/// The login file below the home folder, read at each request and never kept.
inline constexpr std::string_view authFile = ".codex/auth.json";

struct Auth {
    /// Never empty.
    std::string accessToken;
    /// Never empty when present.
    std::optional<std::string> accountID;
    bool operator==(const Auth&) const = default;
};

/// {"tokens": {"access_token", "account_id"?}}; nothing without a token.
std::optional<Auth> parseAuth(std::string_view bytes);
/// The windows of a reply, "rate_limit" (else "rate_limits") holding "primary_window" (else "primary") and
/// "secondary_window" (else "secondary"); a renewal given in seconds from now is placed after `now`.
std::optional<std::vector<PlanUsage::Window>> parse(std::string_view body, Date now);

}  // namespace CodexRemoteUsage

/// When the remote source asks, what its last good reply gave, and how long a rate limit blocks it. A reset
/// raises the generation, so an answer to a request of before is dropped.
struct CodexRemoteState {
    struct Outcome {
        enum class Kind { ok, rateLimited, noLogin, failed };
        Kind kind = Kind::failed;
        std::vector<PlanUsage::Window> windows;
        std::optional<Date> until;
        bool operator==(const Outcome&) const = default;
    };

    std::vector<PlanUsage::Window> windows;
    std::optional<Date> fetchedAt;
    std::optional<Date> blockedUntil;
    std::uint64_t generation = 0;
    bool inFlight = false;

    bool operator==(const CodexRemoteState&) const = default;

    bool hasWindows() const { return !windows.empty(); }
    bool shouldFetch(bool enabled, bool force, UsageRefreshInterval interval, Date now) const;
    /// Marks a request as under way; its answer carries the generation handed out.
    std::uint64_t begin();
    /// Whether the outcome was applied: only for the current generation while the source is on. Any answer of the
    /// current generation ends the request, applied or not, so a source switched off and on again can ask anew.
    bool finish(const Outcome& outcome, std::uint64_t generation, bool enabled, Date now);
    void reset();
};

}  // namespace skerrow
