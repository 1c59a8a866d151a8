#pragma once

#include "Skerrow/Platform/DialogStage.h"

#include <functional>
#include <string>
#include <vector>

namespace skerrow {

/// One choice of files the app asks the user for.
struct FileRequest {
    enum class Kind {
        /// Existing files.
        files,
        /// Existing files and folders in one selection.
        filesAndFolders,
        /// One folder.
        folder,
        /// A new file's path.
        save,
    };
    struct Filter {
        /// "Imagens".
        std::string name{};
        /// "*.png", "*.jpg".
        std::vector<std::string> patterns{};
    };

    Kind kind = Kind::files;
    bool multiple = false;
    /// The confirming button's text ("Adicionar"); the toolkit's own when empty.
    std::string acceptLabel{};
    /// Where it starts; the toolkit's choice when empty.
    std::string folder{};
    /// A save's suggested name.
    std::string name{};
    std::vector<Filter> filters{};
    /// The dialog's title, saying what to choose; the toolkit's own words when empty.
    std::string title{};
};

/// Asks the user for files without blocking: the answer comes later, through the event loop.
class FileChooser {
public:
    /// The chosen paths; none when the user cancelled.
    using Answer = std::function<void(std::vector<std::string>)>;

    virtual ~FileChooser() = default;
    /// Shows the choice on `stage` and calls `done` exactly once.
    virtual void choose(const FileRequest& request, const DialogStage& stage, Answer done) = 0;
};

}  // namespace skerrow
