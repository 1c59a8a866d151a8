// The GitHub command-line tool's report of a branch's pull request: a pull request read has a number, reads the
// same however the JSON is laid out, is what a good run gives, and a failing check always shows as failing.
#include "SkerrowKit/Agents/GitHubStatus.h"
#include "SkerrowKit/Support/Json.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using skerrow::fuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view output = fuzz::text(data, size);
    const auto pullRequest = GitHubStatus::parse(output);
    const auto outcome = GitHubStatus::classify(0, output, "");
    expect((outcome.kind == GitHubStatus::Outcome::Kind::pr) == pullRequest.has_value() &&
               outcome.pullRequest == pullRequest,
           "a good run gives another pull request than its output");
    expect(GitHubStatus::classify(-1, output, "").kind == GitHubStatus::Outcome::Kind::failure,
           "a run that never exited gives a result");

    const auto json = parseJSON(output);
    if (json && json->is_object()) {
        if (const auto rollup = json->find("statusCheckRollup"); rollup != json->end() && rollup->is_array()) {
            std::vector<nlohmann::json> items(rollup->begin(), rollup->end());
            items.push_back({{"__typename", "CheckRun"}, {"status", "COMPLETED"}, {"conclusion", "FAILURE"}});
            expect(GitHubStatus::checks(items) == GitHubStatus::Checks::failing, "a failing check does not fail");
        }
    }
    if (!pullRequest) return 0;

    expect(pullRequest->number > 0, "a pull request without a number");
    expect(GitHubStatus::parse(compactJSON(*json)) == pullRequest,
           "the same report laid out otherwise reads otherwise");
    const auto badge = GitHubStatus::badge(*pullRequest);
    expect(badge.text.starts_with("PR #" + std::to_string(pullRequest->number)), "a badge of another number");
    expect(badge.tone == ActivityTone::neutral || badge.tone == ActivityTone::success ||
               badge.tone == ActivityTone::warning || badge.tone == ActivityTone::danger,
           "a badge of a tone no badge has");
    return 0;
}
