/*
 * Reads and copies photo metadata through a module loaded by path: first the built one, then a
 * missing file and a library without the needed functions. The fixture makes small photos in a
 * temporary home and uses the exiv2 program to plant tags and to list them, so the maker tag is
 * judged by something other than the module under test.
 */
#include "Skerrow/Platform/ImageMetadata.h"
#include "Skerrow/Platform/BoundedProcess.h"
#include "tests/support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

class ImageMetadataTest : public testing::Test {
protected:
    /// A small JPEG; with a location and a maker when `located`.
    std::string photo(const std::string& name, bool located) const
    {
        const std::string path = (home.path() / name).string();
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "jpeg"));
        if (located) {
            // Exif keeps a latitude as three fractions, here 4 degrees, 15 minutes and 33 seconds,
            // with the hemisphere in a tag of its own.
            exiv2({"-q", "-M", "set Exif.GPSInfo.GPSLatitude 4/1 15/1 33/1", "-M", "set Exif.GPSInfo.GPSLatitudeRef S",
                   "-M", "set Exif.Image.Make Brimlet", path});
        }
        return path;
    }

    static std::string exiv2(std::vector<std::string> arguments)
    {
        BoundedProcess::Request request;
        request.executable = "/usr/bin/exiv2";
        request.arguments = std::move(arguments);
        request.workingDirectory = "/";
        // A fixed environment keeps the tester's own locale out of the output.
        request.environment = {{"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
        request.timeout = 60;
        const auto result = BoundedProcess::run(request);
        // Not a fatal assertion, since those cannot be used in a function that returns a value.
        EXPECT_TRUE(result.finishedInLimits() && result.exitCode == 0) << result.errors;
        return result.output;
    }

    test::TempHome home;
};

}  // namespace

TEST_F(ImageMetadataTest, theProgramFindsTheBuiltModuleWhereTheInstallPutsItsOwn)
{
    EXPECT_EQ(ImageMetadata::modulePath(BRIMLET_PROGRAM_FOLDER),
              fs::path(BRIMLET_EXIF_MODULE).lexically_normal().string());
    EXPECT_EQ(ImageMetadata::installed().error(), "");
    // Each flag reaches the module as itself: the location goes only when asked, the maker stays.
    const std::string source = photo("fonte.jpg", true);
    EXPECT_TRUE(ImageMetadata::installed().hasLocation(source));
    EXPECT_FALSE(ImageMetadata::installed().hasLocation(photo("simples.jpg", false)));
    for (const bool keepLocation : {true, false}) {
        // The target starts with neither location nor maker, so whatever is found in it later came
        // from the copy.
        const std::string written = photo(keepLocation ? "com-local.jpg" : "sem-local.jpg", false);
        // The two flags are always opposites, so swapping them on the way to the module would fail
        // in both rounds.
        ImageMetadata::installed().copy(source, written, keepLocation, !keepLocation);
        EXPECT_EQ(ImageMetadata::installed().hasLocation(written), keepLocation);
        EXPECT_NE(exiv2({"-pa", written}).find("Brimlet"), std::string::npos) << keepLocation;
    }
}

TEST_F(ImageMetadataTest, aModuleMissingOrLackingItsFunctionsFindsNoLocationAndLeavesTheFileAsWritten)
{
    const std::string missing = (home.path() / "nada" / "brimlet-exif.so").string();
    // The first case cannot be loaded at all; the second loads but lacks the function.
    const struct {
        std::string module;
        std::string error;
    } cases[] = {
        {missing, missing + " is not installed"},
        {"libc.so.6", "libc.so.6 lacks brimlet_exif_has_location"},
    };
    const std::string source = photo("fonte.jpg", true);
    for (const auto& c : cases) {
        const ImageMetadata metadata(c.module);
        // A search from position 0 tests the start only, so more words may follow.
        EXPECT_EQ(metadata.error().rfind(c.error, 0), 0u) << metadata.error();
        EXPECT_FALSE(metadata.hasLocation(source)) << c.module;
        const std::string written = photo("copia.jpg", false);
        const std::string before = test::readFile(written);
        metadata.copy(source, written, true, false);
        EXPECT_EQ(test::readFile(written), before) << c.module;
    }
}
