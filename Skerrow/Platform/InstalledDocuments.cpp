#include "Skerrow/Platform/InstalledDocuments.h"

#include <filesystem>

namespace skerrow::InstalledDocuments {

std::string folder(std::string_view programFolder)
{
    // BRIMLET_DOCUMENTS_FROM_PROGRAM: the documentation folder relative to the programs' folder, from the install
    // rules.
    return (std::filesystem::path(programFolder) / BRIMLET_DOCUMENTS_FROM_PROGRAM).lexically_normal().string();
}

std::optional<std::string> path(std::string_view programFolder, std::string_view name)
{
    const std::filesystem::path document = std::filesystem::path(folder(programFolder)) / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(document, error)) return std::nullopt;
    return document.string();
}

}  // namespace skerrow::InstalledDocuments
