/*
 * Keeps the parsed trees of a vdir's calendar files in step with the folder's listing. An update
 * reuses the entries whose file record is unchanged, reads and parses the others, and drops those
 * no longer listed; the trees are then looked up by path. The map owns them, so a pointer got from
 * root must not be used after a later update or clear.
 */
#include "Skerrow/Platform/ICalendarFiles.h"

#include "Skerrow/Platform/IcalLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace skerrow {
namespace {

const IcalLibrary& libical() { return IcalLibrary::get(); }

/// The bytes of a regular file no larger than the limit, never through a link.
std::optional<std::string> contents(const std::string& path)
{
    // Without blocking: a fifo put in the file's place after the folder was listed must not hang the reader.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    // Checked on the open descriptor rather than the path, so the file measured is the one read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= VdirFolder::maxFileSize) {
        std::string bytes(std::size_t(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            // A file that shrank since it was measured, or a read that fails, ends the loop; what
            // was read so far is kept.
            if (got <= 0) break;
            done += std::size_t(got);
        }
        bytes.resize(done);
        text = std::move(bytes);
    }
    close(fd);
    return text;
}

}  // namespace

ICalendarFiles::ICalendarFiles() = default;

ICalendarFiles::~ICalendarFiles() = default;

bool ICalendarFiles::update(const std::vector<VdirCollection>& collections, const std::function<bool()>& stop)
{
    m_problems.clear();
    std::set<std::string> listed;
    for (const VdirCollection& collection : collections) {
        for (const VdirFile& file : collection.files) {
            listed.insert(file.path);
            const auto known = m_parsed.find(file.path);
            if (known != m_parsed.end() && known->second.file == file) {
                // The list was emptied above, so a remembered problem is reported again without
                // reading the file.
                if (known->second.problem) m_problems.push_back(*known->second.problem);
                continue;
            }
            if (stop && stop()) return false;
            Parsed parsed{file, nullptr, std::nullopt};
            // Nothing is stored here, so these files come up again at the next update.
            if (!libical().error.empty()) {
                m_problems.push_back(file.path + ": " + libical().error);
                continue;
            }
            const auto text = contents(file.path);
            icalcomponent* root = text ? libical().parser_parse_string(text->c_str()) : nullptr;
            libical().error_clear_errno();
            if (root) parsed.root.reset(root, libical().component_free);
            // Without a root the file has no tree; one that parsed with errors keeps its tree and
            // is reported as well. Both are stored, so neither is read again until it changes.
            if (!root) parsed.problem = file.path + ": " + (text ? "não é iCalendar" : "ilegível");
            else if (libical().component_count_errors(root) > 0) parsed.problem = file.path + ": lido com erros";
            if (parsed.problem) m_problems.push_back(*parsed.problem);
            m_parsed.insert_or_assign(file.path, std::move(parsed));
        }
    }
    // Reached only after the whole listing was walked; after a stop, files not yet visited would
    // look unlisted and be dropped.
    std::erase_if(m_parsed, [&listed](const auto& entry) { return !listed.contains(entry.first); });
    return true;
}

ICalendarFiles::Component* ICalendarFiles::root(const std::string& path) const
{
    const auto found = m_parsed.find(path);
    return found == m_parsed.end() ? nullptr : found->second.root.get();
}

}  // namespace skerrow
