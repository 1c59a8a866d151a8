/*
 * Keeps the calendar files of a folder tree in memory and expands them into events for windows of
 * time. `refresh` scans the collections and updates the parsed files, and later calls work on that
 * state without scanning again. `read` gathers the files of the chosen collections, has
 * `expandEach` find their occurrences, in this process or in a child, and holds the total to a
 * limit of count and size, with a second pass when the first goes over. Files left out come back
 * as problem texts, and those that proved too slow or broke off are remembered in `m_givenUp`.
 */
#include "Skerrow/Platform/VdirEventStore.h"

#include "Skerrow/Platform/ChildSteps.h"
#include "Skerrow/Platform/IcalLibrary.h"
#include "Skerrow/Platform/VdirExpansion.h"

#include <algorithm>
#include <optional>

namespace skerrow {
namespace {

const IcalLibrary& libical() { return IcalLibrary::get(); }

using Outcome = VdirExpansion::Outcome;

/// Why a file was left out of a read, the same text at every read.
std::string leftOut(const std::string& path, Outcome outcome)
{
    switch (outcome) {
    case Outcome::tooMany:
        return path + ": mais de " + std::to_string(VdirEventStore::maxFileOccurrences) +
               " ocorrências numa leitura; deixado de fora";
    case Outcome::tooLarge:
        // The shift turns bytes into whole MiB: 8388608 >> 20 is 8.
        return path + ": ocorrências com mais de " + std::to_string(VdirEventStore::maxFileBytes >> 20) +
               " MiB numa leitura; deixado de fora";
    case Outcome::tooLong:
        return path + ": repetições que levam mais de " + std::to_string(VdirEventStore::maxFileSteps) +
               " passos para ler; deixado de fora";
    case Outcome::tooSlow: return path + ": repetições que tomam tempo demais para ler; deixado de fora";
    case Outcome::failed: return path + ": a leitura das repetições parou no meio; deixado de fora";
    case Outcome::unstarted: return path + ": sem processo para ler as repetições; deixado de fora desta vez";
    // `read` passed in here means that the file itself was fine but the whole read had no room for
    // it, which is what the text after the switch says.
    case Outcome::read:
    case Outcome::stopped: break;
    }
    return path + ": a agenda passaria de " + std::to_string(VdirEventStore::maxReadOccurrences) + " ocorrências ou " +
           std::to_string(VdirEventStore::maxReadBytes >> 20) + " MiB; deixado de fora";
}

/// A file's outcome when its child gave no result.
Outcome outcomeOf(ChildSteps::End end)
{
    switch (end) {
    case ChildSteps::End::tooSlow: return Outcome::tooSlow;
    case ChildSteps::End::unstarted: return Outcome::unstarted;
    // `done` gets here only when the child's bytes could not be decoded, which counts as a failure
    // like a crash.
    case ChildSteps::End::done:
    case ChildSteps::End::crashed: break;
    }
    return Outcome::failed;
}

/// A file of a read.
struct FileJob {
    // The pointers are borrowed from the store's collections and parsed files, so a job must not
    // outlive the `read` that made it.
    const VdirFile* file;
    const std::string* calendarID;
    icalcomponent* root;
};

/// Each file's expansion, in their order, handed to `take`; false when `stop` said yes. When any of them repeats
/// by a rule they are walked in a child process, where libical can be stopped whatever it does inside one call.
bool expandEach(const std::vector<FileJob>& files, const std::vector<VdirEventStore::Window>& windows,
                const Calendar& calendar, const std::set<std::string>& owners, const std::function<bool()>& stop,
                const std::function<void(std::size_t, VdirExpansion::Result)>& take)
{
    const auto expand = [&](std::size_t index, const std::function<bool()>& stopAt) {
        const FileJob& job = files[index];
        return VdirExpansion::of(job.root, windows, calendar, owners, *job.calendarID, stopAt);
    };
    // One file with a rule sends the whole list to the child. Without any, the files are walked
    // here, and `stop` is asked between files and handed into each expansion.
    if (std::none_of(files.begin(), files.end(), [](const FileJob& job) { return VdirExpansion::repeats(job.root); })) {
        for (std::size_t index = 0; index < files.size(); ++index) {
            if (stop && stop()) return false;
            take(index, expand(index, stop));
        }
        return true;
    }
    // Results cross from the child as bytes, encoded there and decoded here. `stop` is left to
    // this side; the child's own callback reports progress and answers false, so it does not cut
    // an expansion short.
    return ChildSteps::run(
        files.size(),
        [&](std::size_t index, const std::function<void()>& gettingOn) {
            // Asked every thousand steps of a rule: in the child, only to say it is getting on.
            return expand(index,
                          [&gettingOn] {
                              gettingOn();
                              return false;
                          })
                .encoded();
        },
        [&](std::size_t index, ChildSteps::End end, std::string bytes) {
            std::optional<VdirExpansion::Result> result;
            if (end == ChildSteps::End::done) result = VdirExpansion::Result::decoded(bytes, windows.size());
            if (!result) result = {.outcome = outcomeOf(end), .found = {}, .occurrences = 0, .bytes = 0};
            take(index, std::move(*result));
        },
        {.cpuSeconds = VdirEventStore::maxFileSeconds,
         .stuckSeconds = VdirEventStore::maxStuckSeconds,
         .wallSeconds = VdirEventStore::maxFileWaitSeconds},
        stop);
}

}  // namespace

bool VdirEventStore::refresh(const std::string& root, const std::function<bool()>& stop)
{
    m_skipped.clear();
    m_collections = VdirFolder::scan(root, &m_skipped);
    const bool whole = m_files.update(m_collections, stop);
    // Files no longer there are forgotten.
    std::erase_if(m_givenUp, [this](const auto& given) { return !m_files.root(given.first); });
    return whole;
}

// Covers the scan and the parsing only; what a single read left out is told in its own `Read`.
std::vector<std::string> VdirEventStore::problems() const
{
    std::vector<std::string> all = m_skipped;
    all.insert(all.end(), m_files.problems().begin(), m_files.problems().end());
    return all;
}

void VdirEventStore::reset()
{
    m_collections.clear();
    m_skipped.clear();
    m_files.clear();
    // Files that were too slow get a new try after a reset.
    m_givenUp.clear();
}

// Takes the preferred collection if it is there, else the first that already holds an event, else
// the first of all. A folder of tasks alone is thus passed over while another has events. Nothing
// comes back only when there are no collections.
std::optional<VdirCollection> VdirEventStore::collectionForNewEvents(const std::optional<std::string>& preferred) const
{
    const auto holdsEvent = [this](const VdirCollection& collection) {
        return std::any_of(collection.files.begin(), collection.files.end(), [this](const VdirFile& file) {
            icalcomponent* root = m_files.root(file.path);
            // An event can be the file's root itself or sit inside a wrapping component; both
            // count.
            return root && (libical().component_isa(root) == ICAL_VEVENT_COMPONENT ||
                            libical().component_get_first_component(root, ICAL_VEVENT_COMPONENT));
        });
    };
    const auto named = std::find_if(m_collections.begin(), m_collections.end(),
                                    [&](const VdirCollection& c) { return preferred && c.id == *preferred; });
    if (named != m_collections.end()) return *named;
    const auto withEvents = std::find_if(m_collections.begin(), m_collections.end(), holdsEvent);
    if (withEvents != m_collections.end()) return *withEvents;
    if (m_collections.empty()) return std::nullopt;
    return m_collections.front();
}

VdirEventStore::Read VdirEventStore::read(const std::vector<Window>& windows,
                                          const std::set<std::string>& collectionIDs, const Calendar& calendar,
                                          const std::function<bool()>& stop)
{
    struct Found {
        CalendarEvent event;
        // Points at the path in `m_collections`. Dropping a file compares this address, sorting
        // compares the text behind it.
        const std::string* path;
    };
    /// One file's part of the read.
    struct Share {
        // `file` is an index into `files`; `stored` says that its events are in `all` already.
        std::size_t file;
        std::size_t occurrences, bytes;
        bool stored;
    };
    Read read;
    if (windows.empty()) return read;
    std::vector<FileJob> files;
    for (const VdirCollection& collection : m_collections) {
        if (!collectionIDs.contains(collection.id)) continue;
        for (const VdirFile& file : collection.files) {
            icalcomponent* root = m_files.root(file.path);
            if (!root) continue;
            // A file that took too long stays out until it changes, without taking that long again.
            if (const auto given = m_givenUp.find(file.path); given != m_givenUp.end()) {
                // An unequal record means the file has changed since, so the entry is removed and
                // the file is tried again.
                if (given->second.file == file) {
                    read.problems.push_back(given->second.problem);
                    continue;
                }
                m_givenUp.erase(given);
            }
            files.push_back({&file, &collection.id, root});
        }
    }
    std::vector<std::vector<Found>> all(windows.size());
    std::size_t occurrences = 0, bytes = 0;
    const auto fits = [&](const Share& share) {
        return occurrences + share.occurrences <= maxReadOccurrences && bytes + share.bytes <= maxReadBytes;
    };
    const auto store = [&](std::vector<std::vector<CalendarEvent>>& found, Share& share) {
        occurrences += share.occurrences;
        bytes += share.bytes;
        share.stored = true;
        for (std::size_t w = 0; w < windows.size(); ++w) {
            for (CalendarEvent& event : found[w]) all[w].push_back({std::move(event), &files[share.file].file->path});
        }
    };
    /// Whether the file was read; else why not is told.
    const auto readWhole = [&](const FileJob& job, const VdirExpansion::Result& result) {
        if (result.outcome == VdirExpansion::Outcome::read) return true;
        std::string problem = leftOut(job.file->path, result.outcome);
        // Only these two are remembered. Too many or too large depends on the windows asked for,
        // and a child that did not start says nothing about the file.
        if (result.outcome == VdirExpansion::Outcome::tooSlow || result.outcome == VdirExpansion::Outcome::failed)
            m_givenUp[job.file->path] = {*job.file, problem};
        read.problems.push_back(std::move(problem));
        return false;
    };
    std::vector<Share> shares;
    bool crowded = false;
    const bool whole = expandEach(
        files, windows, calendar, m_owners, stop, [&](std::size_t index, VdirExpansion::Result result) {
            if (!readWhole(files[index], result)) return;
            // Events that do not fit are let go at once, so memory holds no more than one read
            // allows. The sizes stay in `shares`, and a file chosen later is expanded a second
            // time.
            Share& share = shares.emplace_back(Share{index, result.occurrences, result.bytes, false});
            if (fits(share)) store(result.found, share);
            else crowded = true;
        });
    // A stopped read hands back no events at all, so a part cannot pass for the whole.
    if (!whole) return Read{{}, {}, true};
    if (crowded) {
        // More than one read holds: the smallest files go in, so that a few huge ones cannot crowd out the rest.
        std::vector<Share*> bySize;
        // `shares` has stopped growing, so pointers to its elements stay valid from here on.
        for (Share& share : shares) bySize.push_back(&share);
        // Files of equal size keep their order, so the choice between them does not vary from read
        // to read.
        std::stable_sort(bySize.begin(), bySize.end(), [](const Share* a, const Share* b) {
            return std::pair(a->occurrences, a->bytes) < std::pair(b->occurrences, b->bytes);
        });
        // The count starts over by size. With room for 10 occurrences and files of 6, 5 and 3, the
        // first pass stored 6 and 3. Now 3 and 5 fit, making 8, and 6 does not: the 6 is dropped,
        // and the 5 is expanded again.
        occurrences = bytes = 0;
        std::set<const std::string*> dropped;
        std::vector<Share*> chosen;
        for (Share* share : bySize) {
            const std::string& path = files[share->file].file->path;
            if (fits(*share)) {
                occurrences += share->occurrences;
                bytes += share->bytes;
                if (!share->stored) chosen.push_back(share);
            } else {
                read.problems.push_back(leftOut(path, VdirExpansion::Outcome::read));
                if (share->stored) dropped.insert(&path);
            }
        }
        // Dropped events go before the second pass, so they do not take up memory beside the ones
        // that replace them.
        for (auto& window : all)
            std::erase_if(window, [&](const Found& found) { return dropped.contains(found.path); });
        std::vector<FileJob> again;
        for (const Share* share : chosen) again.push_back(files[share->file]);
        // `again` and `chosen` run in step, so one index finds both the job and its share. A file
        // can still fail this time, and is then told as a problem.
        const bool stored = expandEach(again, windows, calendar, m_owners, stop,
                                       [&](std::size_t index, VdirExpansion::Result result) {
                                           if (readWhole(again[index], result)) store(result.found, *chosen[index]);
                                       });
        if (!stored) return Read{{}, {}, true};
    }
    // Files from the second pass were added last, so the order is settled here: by start, then by
    // path. The stable sort keeps a file's own order among equal starts, and the answer has one
    // list per window, in the order asked.
    for (auto& window : all) {
        std::stable_sort(window.begin(), window.end(), [](const Found& a, const Found& b) {
            if (a.event.start != b.event.start) return a.event.start < b.event.start;
            return *a.path < *b.path;
        });
        std::vector<CalendarEvent>& events = read.windows.emplace_back();
        events.reserve(window.size());
        for (Found& found : window) events.push_back(std::move(found.event));
    }
    return read;
}

// One window is given, so the answer has one list, even if no collection matches. The problems of
// this read are not passed on.
std::vector<CalendarEvent> VdirEventStore::events(Date start, Date end, const std::set<std::string>& collectionIDs,
                                                  const Calendar& calendar)
{
    return std::move(read({{start, end}}, collectionIDs, calendar).windows.front());
}

}  // namespace skerrow
