#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace skerrow {

/// Why a player's read failed.
struct MediaScriptFailure {
    enum class Kind { other, automationDenied, timeout };
    Kind kind = Kind::other;
    /// The script's error number, for `other`.
    std::int64_t code = 0;

    static MediaScriptFailure other(std::int64_t code) { return {Kind::other, code}; }
    static MediaScriptFailure automationDenied() { return {Kind::automationDenied, 0}; }
    static MediaScriptFailure timeout() { return {Kind::timeout, 0}; }

    /// The case name, with the code for `other`: "other(-1)".
    std::string text() const;
    bool operator==(const MediaScriptFailure& other) const
    {
        return kind == other.kind && (kind != Kind::other || code == other.code);
    }
};

/// One read of one player: it answered, it does not run, or it failed.
struct MediaReadOutcome {
    enum class Kind { ok, notRunning, failure };
    Kind kind = Kind::ok;
    std::optional<MediaScriptFailure> failure;

    static MediaReadOutcome ok() { return {Kind::ok, std::nullopt}; }
    static MediaReadOutcome notRunning() { return {Kind::notRunning, std::nullopt}; }
    static MediaReadOutcome failed(MediaScriptFailure failure) { return {Kind::failure, failure}; }
    /// The outcome of a script's error number; none is a success.
    static MediaReadOutcome classify(std::optional<std::int64_t> code);

    bool operator==(const MediaReadOutcome&) const = default;
};

enum class MediaProblemAction { openAutomationSettings, retry };

/// The notice shown while a player keeps failing.
struct MediaProblemNotice {
    MediaSource source = MediaSource::music;
    MediaScriptFailure failure;

    std::string title() const;
    std::string message() const;
    std::string actionTitle() const;
    MediaProblemAction action() const;

    bool operator==(const MediaProblemNotice&) const = default;
};

/// Counts each player's failures since its last good read and decides which deserve a notice.
struct MediaProblemTracker {
    static constexpr int threshold = 2;

    std::map<MediaSource, int> strikes;
    std::map<MediaSource, MediaScriptFailure> shown;

    /// `permissionDecided` false makes a time-out count for nothing.
    void record(const MediaReadOutcome& outcome, MediaSource source, bool permissionDecided);
    void reset();
    /// The first player, in player order, in notice.
    std::optional<MediaProblemNotice> notice() const;
    /// The players in notice for a refused permission.
    std::set<MediaSource> denied() const;

    bool operator==(const MediaProblemTracker&) const = default;
};

}  // namespace skerrow
