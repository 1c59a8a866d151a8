#pragma once

#include "SkerrowKit/Support/UserFolders.h"

#include <optional>
#include <string>

namespace skerrow {

/// The quick note: one UTF-8 text file, "nota.txt" in the application-support folder.
class QuickNoteStore {
public:
    explicit QuickNoteStore(const UserFolders& folders);

    const std::string& path() const { return m_path; }
    /// The note; nothing when there is no file yet or it is not UTF-8 text.
    std::optional<std::string> read() const;
    /// Replaces the note whole; false when it could not be written.
    bool save(const std::string& text) const;

private:
    std::string m_path;
};

}  // namespace skerrow
