#include "SkerrowKit/Features/Notes/QuickNoteStore.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {
namespace {

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool holds(const std::optional<std::string>& stored, const std::string& text)
{
    return stored && (*stored == text || TextUnits::composed(*stored) == TextUnits::composed(text));
}

}  // namespace

QuickNoteStore QuickNoteStore::note(const UserFolders& folders)
{
    return QuickNoteStore(folders.dataFolder() + "/nota.txt");
}

QuickNoteStore QuickNoteStore::teleprompter(const UserFolders& folders)
{
    return QuickNoteStore(folders.dataFolder() + "/roteiro.txt");
}

std::optional<QuickNoteStore::Version> QuickNoteStore::loadVersion() const
{
    FileRead file = readWholeFile(m_path);
    if (!file.exists) return Version{};
    if (!file.readable || !TextUnits::isValidUTF8(file.bytes)) return std::nullopt;
    return Version{std::move(file.bytes), file.stamp};
}

std::optional<std::string> QuickNoteStore::load() const
{
    auto version = loadVersion();
    if (!version) return std::nullopt;
    return std::move(version->text);
}

bool QuickNoteStore::save(const std::string& text) const
{
    if (fileStamp(m_path).exists && holds(load(), text)) return true;
    if (createFolder(folderOf(m_path), 0700)) return false;
    return !writeFileAtomically(m_path, text, 0600);
}

QuickNoteStore::Outcome QuickNoteStore::saveIfUnchanged(const std::string& text, const FileStamp& asRead,
                                                        FileStamp* written) const
{
    const auto current = loadVersion();
    if (current && current->stamp == asRead && holds(current->text, text) && asRead.exists) {
        if (written) *written = asRead;
        return Outcome::saved;
    }
    if (createFolder(folderOf(m_path), 0700)) return Outcome::failed;
    const FileError error = writeFileAtomicallyIfUnchanged(m_path, text, 0600, asRead, written);
    if (!error) return Outcome::saved;
    return error.code == fileChangedSinceRead ? Outcome::changedOutside : Outcome::failed;
}

QuickNoteStore::Outcome QuickNoteStore::update(const std::function<std::string(const std::string& text)>& change) const
{
    for (int attempt = 0; attempt < maxUpdateAttempts; ++attempt) {
        const auto read = loadVersion();
        if (!read) return Outcome::failed;
        const std::string changed = change(read->text);
        if (read->stamp.exists && changed == read->text) return Outcome::saved;
        const Outcome outcome = saveIfUnchanged(changed, read->stamp, nullptr);
        if (outcome != Outcome::changedOutside) return outcome;
    }
    return Outcome::changedOutside;
}

}  // namespace skerrow
