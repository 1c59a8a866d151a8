#pragma once

#include "SkerrowKit/Features/Notes/NotesBoard.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// What reading "notes.json" gave.
struct NotesLoad {
    enum class Kind {
        /// A board to work with: the file's, the backup's (`recovered`) or the empty one.
        loaded,
        /// The file is damaged and could not be moved away: the board is for display only, nothing may be saved.
        corruptInPlace,
        /// The file exists but its bytes cannot be read: nothing may be saved.
        unreadable,
    };
    Kind kind = Kind::loaded;
    NotesBoard board;
    bool recovered = false;
    /// Where a damaged file was set aside.
    std::optional<std::string> corruptKeptAt;
    bool operator==(const NotesLoad&) const = default;
};

/// "notes.json" with a one-generation backup ("notes.json.bak"): read with recovery from damage, written
/// atomically. A damaged file is set aside as "notes.corrupt-<seconds>-<XXXX>.json", never copied to the backup
/// and never overwritten in place; one whose note was cut on reading is kept whole as "notes.long-…" when a save
/// first replaces it.
class NotesStore {
public:
    /// Moves a file to a new name; false when it fails or the new name is taken.
    using Move = std::function<bool(const std::string& from, const std::string& to)>;

    NotesStore(std::string path, std::function<Date()> clock);
    /// "notes.json" beside the quick note.
    static NotesStore inDataFolder(const UserFolders& folders, std::function<Date()> clock);

    const std::string& path() const { return m_path; }
    std::string backupPath() const { return m_path + ".bak"; }
    /// Replaceable for tests; by default a rename that never replaces.
    Move moveAside;

    NotesLoad load() const;
    /// True when the file holds the board afterwards (written now, or already the same bytes).
    bool save(const NotesBoard& board) const;

private:
    std::optional<NotesBoard> backup() const;
    std::optional<std::string> setAside() const;
    /// "<prefix><seconds>-<XXXX>.json" beside the file.
    std::string asideName(const std::string& prefix) const;

    std::string m_path;
    std::function<Date()> m_clock;
};

}  // namespace skerrow
