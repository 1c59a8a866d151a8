#pragma once

#include "SkerrowKit/Activity/ActivityKind.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/ExecutableFile.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The pull request of a session folder's branch, as the GitHub command-line tool reports it, and the badge a
/// session row shows for it. We never talk to GitHub ourselves and hold no credentials: the tool does, with the
/// user's own login.
namespace GitHubStatus {

/// The switch of the feature: the storage key of the github module, off by default.
inline constexpr std::string_view enabledKey = "module.github";
/// Seconds between polls, and the least age of a folder's last check before it is checked again.
inline constexpr TimeInterval interval = 120;
/// Seconds one run of the tool may take.
inline constexpr TimeInterval timeout = 10;
/// Seconds the last good badge of a folder outlives failed checks.
inline constexpr TimeInterval staleLimit = 600;
inline constexpr std::size_t maxConcurrent = 2;
/// Bytes of standard output read from one run, and the largest JSON parsed.
inline constexpr std::size_t maxOutput = 262144;
/// The folder is the working directory, so the tool reports the pull request of its current branch.
inline const std::array<std::string, 4> arguments = {"pr", "view", "--json",
                                                     "number,title,reviewDecision,statusCheckRollup"};
/// Where the tool is looked for, in order: Homebrew's, then the system's. PATH is never searched.
inline const std::array<std::string, 3> binaryCandidates = {"/home/linuxbrew/.linuxbrew/bin/gh", "/usr/local/bin/gh",
                                                            "/usr/bin/gh"};

enum class Review { approved, changesRequested, required, none };

/// `none`: the pull request has no checks at all.
enum class Checks { passing, failing, pending, none };

struct PullRequest {
    /// Always greater than 0.
    std::int64_t number = 0;
    std::string title;
    Review review = Review::none;
    Checks checks = Checks::none;

    bool operator==(const PullRequest&) const = default;
};

/// The result of one run of the tool.
struct Outcome {
    enum class Kind {
        pr,  ///< the branch has a pull request, read well
        noPR,  ///< the tool said the branch has none
        failure,  ///< anything else: not started, killed, an error, unreadable output
    };
    Kind kind = Kind::failure;
    /// Only with `pr`.
    std::optional<PullRequest> pullRequest;

    static Outcome pr(PullRequest pullRequest) { return {Kind::pr, std::move(pullRequest)}; }
    static Outcome noPR() { return {Kind::noPR, std::nullopt}; }
    static Outcome failure() { return {Kind::failure, std::nullopt}; }

    bool operator==(const Outcome&) const = default;
};

struct Badge {
    /// "PR #42", with the review or checks word when there is one.
    std::string text;
    /// The name of the symbol image.
    std::string symbol;
    /// Only `neutral`, `success`, `warning` and `danger` occur.
    ActivityTone tone = ActivityTone::neutral;
    /// The number and the title.
    std::string detail;

    bool operator==(const Badge&) const = default;
};

/// The first candidate that passes the test; nothing when the tool is not installed.
std::optional<std::string> binary(const std::function<bool(const std::string&)>& isExecutable = isExecutableFile);

/// Absolute, without NUL, and shorter than 4096 characters.
bool isUsableFolder(std::string_view path);
bool shouldPoll(bool enabled, bool islandOpen, int activeSessions);
/// Exactly `interval` after the last check counts as due.
bool isDue(std::optional<Date> lastCheck, Date now);

/// One run that exited, from its standard output and error: status 1 with the tool's no-pull-request report is
/// `noPR`, status 0 with a readable pull request is `pr`, everything else `failure`.
Outcome classify(std::int32_t exitCode, std::string_view output, std::string_view errors);
/// The tool's JSON, at most `maxOutput` bytes; nothing when it holds no usable pull request.
std::optional<PullRequest> parse(std::string_view bytes);
/// The combined state of a rollup of commit statuses and check runs: a failing item wins over pending ones.
Checks checks(const std::vector<nlohmann::json>& rollup);
Badge badge(const PullRequest& pullRequest);

}  // namespace GitHubStatus
}  // namespace skerrow
