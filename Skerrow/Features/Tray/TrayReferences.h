#pragma once

#include "SkerrowKit/Features/Tray/TrayStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The tray's bookmarks as last looked up off the main thread: the store asks these answers instead of the
/// disk, so that a thousand files added or a refresh of the whole tray do no file work on the main thread.
/// A question the look-up did not foresee is answered from the disk.
class TrayReferences : public FileReferencing {
public:
    struct Answers {
        std::map<Bookmark, std::optional<ResolvedFile>> resolved;
        std::map<std::string, std::optional<Bookmark>> bookmarks;
    };

    /// On any thread: each bookmark resolved (and made again where stale), each path bookmarked.
    static Answers lookUp(const std::vector<Bookmark>& bookmarks, const std::vector<std::string>& paths);

    /// The answers of the latest look-up; earlier ones are kept for what it did not ask.
    void take(Answers answers);
    /// A file the app itself moved: its bookmark now leads there, and `renewed` is the bookmark of that place.
    void moved(const Bookmark& bookmark, const std::string& path, std::optional<Bookmark> renewed);

    std::optional<Bookmark> bookmark(const std::string& path) override;
    std::optional<ResolvedFile> resolve(const Bookmark& bookmark) override;

private:
    Answers m_answers;
};

}  // namespace skerrow
