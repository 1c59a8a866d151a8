/*
 * Reads and replaces one text file in the data folder, keeping no copy in memory, so each `read`
 * sees what is on disk.
 */
#include "Skerrow/Features/Notes/QuickNoteStore.h"

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QLoggingCategory>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(noteLog, "com.vardel.brimlet.notes")
}  // namespace

QuickNoteStore::QuickNoteStore(const UserFolders& folders) : m_path(folders.dataFolder() + "/nota.txt") {}

std::optional<std::string> QuickNoteStore::read() const
{
    FileRead file = readWholeFile(m_path);
    if (!file.readable || !TextUnits::isValidUTF8(file.bytes)) return std::nullopt;
    // The move is explicit because a member of a local is not moved by a plain return.
    return std::move(file.bytes);
}

bool QuickNoteStore::save(const std::string& text) const
{
    // The error converts to true on failure. Mode 0600 leaves the file to its owner alone.
    if (const FileError error = writeFileAtomically(m_path, text, 0600)) {
        qCWarning(noteLog, "cannot save the quick note: %s", error.message.c_str());
        return false;
    }
    return true;
}

}  // namespace skerrow
