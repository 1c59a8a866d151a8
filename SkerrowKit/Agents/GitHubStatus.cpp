/*
 * Interprets what the GitHub command-line tool reported about a pull request and chooses the badge
 * for it. `binary`, `isUsableFolder`, `shouldPoll` and `isDue` answer what is needed before a run;
 * afterwards `classify` sorts the result by exit status and hands successful output to `parse`.
 * `parse` reduces the JSON to a `PullRequest`, from which `badge` picks words, symbol and tone.
 * Nothing here starts the tool or keeps state.
 */
#include "SkerrowKit/Agents/GitHubStatus.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace skerrow::GitHubStatus {
namespace {

bool isFailingWord(std::string_view word)
{
    return word == "FAILURE" || word == "TIMED_OUT" || word == "STARTUP_FAILURE" || word == "ACTION_REQUIRED" ||
           word == "ERROR";
}

/// A positive whole number; a number written with a zero fraction counts, a fraction or a bool does not.
std::optional<std::int64_t> positiveNumber(const nlohmann::json& value)
{
    std::optional<std::int64_t> number;
    // The unsigned test must come first, because the JSON library also calls unsigned values
    // integers. A number such as 9223372036854775808 is thus caught by the range check instead of
    // being converted to a signed type that cannot hold it.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            number = static_cast<std::int64_t>(raw);
        }
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // 42.0 gives 42 and 42.5 gives nothing. The range is tested before the cast, since
        // converting a double that does not fit is undefined behaviour.
        const double raw = value.get<double>();
        // 2^63 is the first double past the range of int64.
        if (std::trunc(raw) == raw && raw > 0 && raw < 9223372036854775808.0) number = static_cast<std::int64_t>(raw);
    }
    if (!number || *number <= 0) return std::nullopt;
    return number;
}

// An absent or unknown decision is `none`, so a new word from the tool costs only the review part
// and not the whole pull request.
Review review(const nlohmann::json& object)
{
    const auto it = object.find("reviewDecision");
    if (it == object.end() || !it->is_string()) return Review::none;
    const auto& word = it->get_ref<const std::string&>();
    if (word == "APPROVED") return Review::approved;
    if (word == "CHANGES_REQUESTED") return Review::changesRequested;
    if (word == "REVIEW_REQUIRED") return Review::required;
    return Review::none;
}

std::vector<nlohmann::json> rollup(const nlohmann::json& object)
{
    const auto it = object.find("statusCheckRollup");
    if (it == object.end() || !it->is_array()) return {};
    // One item that is not an object empties the whole list, which `checks` then reports as
    // `none`; no verdict is drawn from a partly readable rollup.
    if (!std::all_of(it->begin(), it->end(), [](const nlohmann::json& item) { return item.is_object(); })) return {};
    return std::vector<nlohmann::json>(it->begin(), it->end());
}

// The pointer leads into `object` and is valid only while that value lives unchanged.
const std::string* text(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::optional<std::string> binary(const std::function<bool(const std::string&)>& isExecutable)
{
    for (const std::string& candidate : binaryCandidates) {
        if (isExecutable(candidate)) return candidate;
    }
    return std::nullopt;
}

bool isUsableFolder(std::string_view path)
{
    // A NUL would cut the path short wherever it is passed on as a C string. The length is counted
    // in characters, not bytes.
    return path.starts_with('/') && path.find('\0') == std::string_view::npos && TextUnits::characterCount(path) < 4096;
}

bool shouldPoll(bool enabled, bool islandOpen, int activeSessions)
{
    return enabled && (islandOpen || activeSessions > 0);
}

// With an interval of 120, a folder checked at 1000 is due from 1120 on; one never checked is due
// at once.
bool isDue(std::optional<Date> lastCheck, Date now) { return !lastCheck || now - *lastCheck >= interval; }

Outcome classify(std::int32_t exitCode, std::string_view output, std::string_view errors)
{
    if (exitCode == 1) {
        // Status 1 alone does not tell a missing pull request from an error, so the message
        // decides, whatever its letter case.
        const bool noPR = TextUnits::lowercased(errors).find("no pull requests found") != std::string::npos;
        return noPR ? Outcome::noPR() : Outcome::failure();
    }
    if (exitCode == 0) {
        // Status 0 with output that cannot be used falls through to `failure`, not to `noPR`.
        if (std::optional<PullRequest> pullRequest = parse(output)) return Outcome::pr(std::move(*pullRequest));
    }
    return Outcome::failure();
}

std::optional<PullRequest> parse(std::string_view bytes)
{
    // Longer output is refused before any parsing work is spent on it.
    if (bytes.size() > maxOutput) return std::nullopt;
    const std::optional<nlohmann::json> object = parseJSONObject(bytes);
    if (!object) return std::nullopt;
    const auto number = object->find("number");
    if (number == object->end()) return std::nullopt;
    const std::optional<std::int64_t> value = positiveNumber(*number);
    if (!value) return std::nullopt;
    const std::string* title = text(*object, "title");
    // Only the number is required; a missing title becomes empty, and unreadable review or check
    // data becomes `none`.
    return PullRequest{*value, title ? *title : std::string(), review(*object), checks(rollup(*object))};
}

Checks checks(const std::vector<nlohmann::json>& rollup)
{
    // No checks is kept apart from all checks passing, which the end of the function would
    // otherwise report.
    if (rollup.empty()) return Checks::none;
    // Pending is only remembered, because a later item may still fail: PENDING followed by FAILURE
    // gives `failing`.
    bool pending = false;
    for (const nlohmann::json& item : rollup) {
        if (const std::string* state = text(item, "state")) {
            // A commit status.
            if (isFailingWord(*state)) return Checks::failing;
            if (*state == "PENDING" || *state == "EXPECTED") pending = true;
            continue;
        }
        // An empty conclusion counts as absent, so a run that has not finished is judged by its
        // status below.
        if (const std::string* conclusion = text(item, "conclusion"); conclusion && !conclusion->empty()) {
            // A finished check run: cancelled, skipped, neutral or stale runs do not fail the rollup.
            if (isFailingWord(*conclusion)) return Checks::failing;
            continue;
        }
        if (const std::string* status = text(item, "status"); status && *status != "COMPLETED") pending = true;
    }
    return pending ? Checks::pending : Checks::passing;
}

// The order of the tests is the precedence. Failing checks hide even an approval, and an approval
// with checks still running has to be tested before the plain approval, which would otherwise
// catch it.
Badge badge(const PullRequest& pullRequest)
{
    const std::string base = L("PR #%ld", pullRequest.number);
    // For number 42 titled "Fix", the detail is "PR #42: Fix"; the title never enters the short
    // text.
    const std::string detail = pullRequest.title.empty() ? base : base + ": " + pullRequest.title;
    const auto make = [&](std::string_view word, std::string symbol, ActivityTone tone) {
        return Badge{word.empty() ? base : base + " \u00B7 " + L(word), std::move(symbol), tone, detail};
    };
    const Review review = pullRequest.review;
    const Checks checks = pullRequest.checks;
    if (checks == Checks::failing) return make("CI falhou", "xmark.circle.fill", ActivityTone::danger);
    if (review == Review::approved && checks == Checks::pending) {
        return make("aprovado, CI rodando", "checkmark.circle.fill", ActivityTone::success);
    }
    if (review == Review::approved) return make("aprovado", "checkmark.circle.fill", ActivityTone::success);
    if (review == Review::changesRequested) {
        return make("pediram mudanças", "exclamationmark.circle.fill", ActivityTone::warning);
    }
    if (checks == Checks::pending) return make("CI rodando", "clock.fill", ActivityTone::neutral);
    if (review == Review::required) return make("aguardando revisão", "eye.fill", ActivityTone::neutral);
    // Reached with no review decision and checks that pass or do not exist, so the badge is the
    // bare number.
    return make("", "arrow.triangle.pull", ActivityTone::neutral);
}

}  // namespace skerrow::GitHubStatus
