/*
 * Maps the refresh choices to titles and stored seconds, and works out when the next automatic
 * fetch may run. A rate-limited reply is first turned into an end time by blockedUntil, which
 * nextFetch then takes as a lower bound. The functions keep no state: the caller passes in the
 * current time and holds the last fetch and the block. The texts for the Codex account switch are
 * built here too.
 */
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace skerrow {

std::string UsageRefreshIntervals::title(UsageRefreshInterval interval)
{
    switch (interval) {
    case UsageRefreshInterval::manual: return L("Só quando eu pedir");
    case UsageRefreshInterval::oneMinute: return L("A cada 1 min");
    case UsageRefreshInterval::twoMinutes: return L("A cada 2 min");
    case UsageRefreshInterval::fiveMinutes: return L("A cada 5 min");
    case UsageRefreshInterval::fifteenMinutes: return L("A cada 15 min");
    case UsageRefreshInterval::thirtyMinutes: return L("A cada 30 min");
    }
    // Reached only by a value cast from a number that names no case.
    return {};
}

std::optional<UsageRefreshInterval> UsageRefreshIntervals::fromSeconds(double seconds)
{
    for (UsageRefreshInterval interval : allCases) {
        // The comparison is exact, so 60.5 or NaN matches no case.
        if (UsageRefreshIntervals::seconds(interval) == seconds) return interval;
    }
    return std::nullopt;
}

UsageRefreshInterval UsageRefreshIntervals::fromStored(std::optional<double> stored)
{
    if (!stored) return default_;
    return fromSeconds(*stored).value_or(default_);
}

std::optional<Date> UsageRefreshIntervals::nextFetch(UsageRefreshInterval interval, std::optional<Date> lastFetch,
                                                     std::optional<Date> blockedUntil, Date now)
{
    // Tested before the block, so the end of a rate limit never schedules a fetch in manual mode.
    if (interval == UsageRefreshInterval::manual) return std::nullopt;
    const Date base = lastFetch ? *lastFetch + seconds(interval) : now;
    // A last fetch at 1000 s with five minutes gives 1300 s; a block until 1900 s moves it to 1900
    // s, one until 1200 s changes nothing.
    return blockedUntil ? std::max(base, *blockedUntil) : base;
}

Date UsageRefreshIntervals::blockedUntil(const std::optional<std::string>& retryAfter, Date now)
{
    if (!retryAfter) return now + rateLimitBackoff;
    std::string_view text = *retryAfter;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no part of a number, so "120 s" or an HTTP date
    // ends early and gets the default wait.
    if (end != text.data() + text.size() || text.empty()) return now + rateLimitBackoff;
    // A number too large to hold still asks for the longest wait.
    if (error == std::errc::result_out_of_range) {
        // std::from_chars leaves value untouched when out of range, so it is set by hand: "1e999"
        // ends up at the cap and "-1e999" at the default wait.
        value = text.starts_with('-') ? -1 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) return now + rateLimitBackoff;
    if (std::isnan(value) || value <= 0) return now + rateLimitBackoff;
    // "120" waits 120 s and "7200" is cut to 3600 s.
    return now + std::min(value, longestRateLimit);
}

std::string PlanUsageSettings::codexRemoteHelp()
{
    const std::string host(codexUsageHost);
    return L("Lê o login do Codex em ~/.codex/auth.json e envia o token ao") + " " + host +
           L(", o mesmo servidor que o Codex já usa. Não guarda o token nem grava em ~/.codex.");
}

std::string PlanUsageSettings::codexRemoteConfirmation()
{
    const std::string host(codexUsageHost);
    // The second mention of the host runs straight into the path, so no space may come between
    // them.
    return L("O Brimlet vai ler ~/.codex/auth.json e enviar o seu token ao") + " " + host + " (" + host +
           L("/backend-api/wham/usage), o mesmo servidor que o Codex já usa, no intervalo escolhido abaixo. O token "
             "não é guardado nem gravado, e nada é escrito em ~/.codex. Desligar para as leituras e os pedidos.");
}

}  // namespace skerrow
