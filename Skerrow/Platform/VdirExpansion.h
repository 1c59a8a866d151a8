#pragma once

#include "Skerrow/Platform/VdirEventStore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct icalcomponent_impl;

namespace skerrow {

/// The occurrences of one `.ics` file's events in every window of a read, within the file's bounds
/// (`VdirEventStore`'s): each repeating event with its overrides, and loose overrides. Uses libical, so one
/// thread at a time.
class VdirExpansion {
public:
    enum class Outcome : std::uint8_t {
        read,
        tooMany,
        tooLarge,
        tooLong,
        stopped,
        /// Past the processor time or the clock's time one file may take, whatever libical did meanwhile.
        tooSlow,
        /// Its expansion ended before it did.
        failed,
        /// Not walked in this read: no process could be started for it.
        unstarted,
    };
    struct Result {
        Outcome outcome = Outcome::read;
        /// When read: the occurrences in each window, with their count and bytes over all windows.
        std::vector<std::vector<CalendarEvent>> found;
        std::size_t occurrences = 0;
        std::size_t bytes = 0;

        /// As bytes through a pipe, and back: nothing for bytes of another shape, or of a file read into another
        /// number of windows.
        std::string encoded() const;
        static std::optional<Result> decoded(std::string_view bytes, std::size_t windows);
    };

    /// Whether any event of the file repeats by a rule: only a rule makes libical walk.
    static bool repeats(icalcomponent_impl* root);
    /// `stop`, asked every thousand steps of a rule, ends it `stopped`.
    static Result of(icalcomponent_impl* root, const std::vector<VdirEventStore::Window>& windows,
                     const Calendar& local, const std::set<std::string>& owners, const std::string& calendarID,
                     const std::function<bool()>& stop);
};

}  // namespace skerrow
