/*
 * Finds the metadata module beside the program, binds its two functions and passes pictures' paths
 * on to them. An error from loading is kept for good, and each call looks at it before using a
 * pointer.
 */
#include "Skerrow/Platform/ImageMetadata.h"

#include "SkerrowKit/Support/SharedLibrary.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <filesystem>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(metadataLog, "com.vardel.brimlet.tray", QtInfoMsg)

}  // namespace

ImageMetadata::ImageMetadata(const std::string& modulePath)
{
    SharedLibrary module(modulePath);
    module.bind(m_hasLocation, "brimlet_exif_has_location");
    module.bind(m_copy, "brimlet_exif_copy_metadata");
    m_error = module.error();
}

// Works on the text of the path alone, without touching the disk: "/opt/a/bin" with a relative
// "../lib" would give "/opt/a/lib/brimlet-exif.so".
std::string ImageMetadata::modulePath(std::string_view programFolder)
{
    // BRIMLET_MODULES_FROM_PROGRAM: the folder of the program's own libraries relative to its own, from the
    // install rules.
    return (std::filesystem::path(programFolder) / BRIMLET_MODULES_FROM_PROGRAM / "brimlet-exif.so")
        .lexically_normal()
        .string();
}

const ImageMetadata& ImageMetadata::installed()
{
    // The application object must exist before the first call, as the program's folder is asked of
    // it.
    static const ImageMetadata opened = [] {
        ImageMetadata metadata(modulePath(QCoreApplication::applicationDirPath().toStdString()));
        if (!metadata.error().empty()) {
            qCWarning(metadataLog, "bandeja: %s", metadata.error().c_str());
        }
        return metadata;
    }();
    return opened;
}

bool ImageMetadata::hasLocation(const std::string& path) const
{
    // Any answer but 1 counts as no location.
    return m_error.empty() && m_hasLocation(path.c_str()) == 1;
}

void ImageMetadata::copy(const std::string& source, const std::string& written, bool keepLocation, bool upright) const
{
    if (m_error.empty()) m_copy(source.c_str(), written.c_str(), keepLocation ? 1 : 0, upright ? 1 : 0);
}

}  // namespace skerrow
