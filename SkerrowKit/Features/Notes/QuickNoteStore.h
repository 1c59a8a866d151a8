#pragma once

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// One plain text kept whole in one UTF-8 file: the quick note ("nota.txt") or the teleprompter's script
/// ("roteiro.txt"), both in the data folder beside the notes board.
class QuickNoteStore {
public:
    explicit QuickNoteStore(std::string path) : m_path(std::move(path)) {}
    static QuickNoteStore note(const UserFolders& folders);
    static QuickNoteStore teleprompter(const UserFolders& folders);

    const std::string& path() const { return m_path; }

    /// The text and the version of the file it was read from.
    struct Version {
        std::string text;
        FileStamp stamp;
    };
    /// The empty text for a missing file; nothing for a file that exists but cannot be read as UTF-8.
    std::optional<std::string> load() const;
    std::optional<Version> loadVersion() const;
    /// The start of the text, read without the rest: the whole text when the file holds at most `maxBytes`,
    /// else its first `maxBytes` cut after the last whole character (`whole` false, and the version stamped
    /// without a digest of bytes never read). Nothing, as for `loadVersion`, for a file that is not UTF-8 text
    /// as far as it was read.
    struct Part {
        std::string text;
        FileStamp stamp;
        bool whole = true;
    };
    std::optional<Part> loadPart(std::size_t maxBytes) const;

    /// True when the file holds the text afterwards: written now, or already equal (composed accents equal
    /// decomposed ones). The folder is made 0700 and the file 0600; a failed write leaves the old file whole.
    bool save(const std::string& text) const;

    enum class Outcome { saved, changedOutside, failed };
    /// The same, but only while the file is still the version `asRead`: another program's edit is never
    /// overwritten. `written` receives the version now on disk after a save.
    Outcome saveIfUnchanged(const std::string& text, const FileStamp& asRead, FileStamp* written) const;

    /// How often `update` reads again after another program wrote between its read and its write.
    static constexpr int maxUpdateAttempts = 16;
    /// Writes `change` of the text the file holds, over that version only: when another program writes between
    /// the read and the write, the file is read again and `change` made of the new text, so nothing the other
    /// program wrote is lost. `changedOutside` after `maxUpdateAttempts` such races, `failed` for a file that is
    /// not UTF-8 text (never written) or a write that fails; a change that leaves the text as it is writes nothing.
    /// A change that only adds at the end is appended, so a program rewriting the file meanwhile loses nothing.
    Outcome update(const std::function<std::string(const std::string& text)>& change) const;

private:
    Outcome appendIfUnchanged(std::string_view tail, const FileStamp& asRead) const;

    std::string m_path;
};

}  // namespace skerrow
