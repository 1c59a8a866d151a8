#pragma once

#include "SkerrowKit/Features/Tray/FileNaming.h"

#include <string>
#include <variant>
#include <vector>

namespace skerrow {

/// What the "Zipar" action does with its files: pack them into one archive beside the first, or, when every one
/// is a zip archive, unpack each into a folder beside it.
struct ArchivePlan {
    struct Compress {
        std::vector<std::string> sources;
        std::string destination;
        bool operator==(const Compress&) const = default;
    };
    struct Extraction {
        std::string source;
        std::string destination;
        bool operator==(const Extraction&) const = default;
    };
    using Extract = std::vector<Extraction>;

    std::variant<Compress, Extract> plan;

    bool isExtract() const { return std::holds_alternative<Extract>(plan); }
    /// `temporaryFolder` holds the archive of no files.
    static ArchivePlan make(const std::vector<std::string>& paths, const FileNaming::Existing& existing,
                            const std::string& temporaryFolder = "/tmp");

    bool operator==(const ArchivePlan&) const = default;
};

}  // namespace skerrow
