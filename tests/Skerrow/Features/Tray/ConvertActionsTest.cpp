// The conversions, compression and text reading on real files made here, through the real programs.
#include "Skerrow/Features/Tray/ConvertActions.h"
#include "Skerrow/Features/Tray/FileActions.h"
#include "Skerrow/Features/Tray/TrayImages.h"
#include "Skerrow/Features/Tray/VisionActions.h"

#include "tests/support/TestSupport.h"

#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

using namespace skerrow;
namespace fs = std::filesystem;
using F = TrayConvert::Format;

namespace {

/// A program's output, run without a shell.
std::string output(std::vector<std::string> arguments)
{
    BoundedProcess::Request request;
    request.executable = arguments.front();
    request.arguments.assign(arguments.begin() + 1, arguments.end());
    request.workingDirectory = "/";
    // A fixed environment keeps the programs' wording independent of the user's locale, which
    // matters where their output is searched for English labels.
    request.environment = {{"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
    request.timeout = 120;
    const auto result = BoundedProcess::run(request);
    // A failed run is recorded with its error text but does not stop the caller, which still gets
    // whatever was printed. ASSERT cannot be used here because the function returns a value.
    EXPECT_TRUE(result.finishedInLimits() && result.exitCode == 0) << arguments.front() << ": " << result.errors;
    return result.output;
}

// Sources and results share one folder inside a temporary home, so names() shows at once whether a
// conversion left something extra behind.
class ConvertActionsTest : public testing::Test {
protected:
    fs::path folder() const { return home.path() / "in"; }
    fs::path at(const std::string& name) const { return folder() / name; }
    std::vector<std::string> names() const { return test::namesIn(folder()); }

    /// Pages of the given size in points, each with its number drawn.
    fs::path pdf(const std::string& name, int pages, QSizeF size)
    {
        const fs::path path = at(name);
        QPdfWriter writer(QString::fromStdString(path.string()));
        // At 72 units to the inch, one drawing unit is one point. The layout is set before the
        // painter opens the first page, so it holds from page one.
        writer.setResolution(72);
        writer.setPageMargins({0, 0, 0, 0});
        writer.setPageSize(QPageSize(size, QPageSize::Point));
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // Starting the painter already opens page one, so only later pages ask for a new one.
            if (page > 1) writer.newPage();
            painter.drawText(QPointF(10, 20), QString::number(page));
        }
        // The painter is destroyed before the writer on return, which finishes the document, so
        // callers get a complete file.
        return path;
    }
    fs::path picture(const std::string& name, QSize size, QColor fill, const char* format, int quality = 95)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(fill);
        // The red block covers the middle half: in a 64 by 64 picture, from 16 up to 48 on both
        // axes. The temporary painter ends with this statement, before the image is saved.
        QPainter(&image).fillRect(QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2),
                                  Qt::red);
        const fs::path path = at(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format, quality));
        return path;
    }

    void SetUp() override { fs::create_directories(folder()); }

    test::TempHome home;
};

// The reader reports the stored size without applying an orientation tag, so it tells pixels that
// were really turned from pixels merely tagged.
QSize pixelSize(const std::string& path) { return QImageReader(QString::fromStdString(path)).size(); }

}  // namespace

TEST_F(ConvertActionsTest, aTransparentPngBecomesAJpegOnWhiteBesideIt)
{
    const auto png = picture("logo.png", {64, 64}, Qt::transparent, "png");
    const std::string before = test::readFile(png);
    const auto outcome = ConvertActions::convert({png.string()}, F::jpeg, nullptr);
    ASSERT_EQ(outcome.files, std::vector<std::string>{at("logo.jpg").string()});
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.total, 1);
    const QImage jpeg(QString::fromStdString(outcome.files[0]));
    // JPEG is lossy, so the colours are compared with a margin. Pixel (2, 2) lies in the
    // transparent fill and (32, 32) in the red block.
    EXPECT_GT(qGray(jpeg.pixel(2, 2)), 245) << "white where the PNG was transparent";
    EXPECT_GT(qRed(jpeg.pixel(32, 32)), 200);
    EXPECT_EQ(test::readFile(png), before) << "the source is untouched";

    // Again: a free name, the first file kept.
    const auto again = ConvertActions::convert({png.string()}, F::jpeg, nullptr);
    EXPECT_EQ(again.files, std::vector<std::string>{at("logo 2.jpg").string()});
    EXPECT_EQ(names(), (std::vector<std::string>{"logo 2.jpg", "logo.jpg", "logo.png"})) << "no temporary left";
}

TEST_F(ConvertActionsTest, picturesGatherIntoOnePdfAndHeicRoundTrips)
{
    const auto a = picture("a.png", {40, 30}, Qt::white, "png");
    const auto b = picture("b.jpg", {30, 40}, Qt::white, "jpeg");
    // An undecodable source is left out without spoiling the PDF: three paths go in and two pages
    // come out.
    test::writeFile(at("c.png"), "not a picture");
    const auto pdf = ConvertActions::convert({a.string(), b.string(), at("c.png").string()}, F::imagesToPDF, nullptr);
    ASSERT_EQ(pdf.files, std::vector<std::string>{at("Imagens.pdf").string()});
    EXPECT_EQ(pdf.done, 1);
    // For a gathered PDF the counts are of the one document made, not of the pictures given.
    EXPECT_EQ(pdf.total, 1);
    const std::string info = output({"/usr/bin/pdfinfo", pdf.files[0]});
    // Skips the label and its six characters; reading an int then passes over the padding spaces.
    std::istringstream pages(info.substr(info.find("Pages:") + 6));
    int count = 0;
    pages >> count;
    EXPECT_EQ(count, 2) << info;

    const auto heic = ConvertActions::convert({a.string()}, F::heic, nullptr);
    ASSERT_EQ(heic.files, std::vector<std::string>{at("a.heic").string()});
    const auto back = ConvertActions::convert({heic.files[0]}, F::png, nullptr);
    ASSERT_EQ(back.files.size(), 1u);
    // Going to HEIC and back must keep the size; the pixels are not compared, as the format may be
    // lossy.
    EXPECT_EQ(pixelSize(back.files[0]), QSize(40, 30));
}

TEST_F(ConvertActionsTest, pdfPagesAreDrawnAtTwiceTheirSizeUpToTheCap)
{
    const auto letter = pdf("Relatorio.pdf", 2, {612, 792});
    // The first page turned a quarter: drawn in landscape.
    output({"/usr/bin/qpdf", letter.string(), "--rotate=+90:1", "--replace-input"});
    const auto wide = pdf("Largo.pdf", 1, {2000, 1000});
    const auto outcome = ConvertActions::convert({letter.string(), wide.string()}, F::pdfPages, nullptr);
    // Two documents are counted as done although they give three pictures, one for each page.
    EXPECT_EQ(outcome.done, 2);
    EXPECT_FALSE(outcome.truncated);
    ASSERT_EQ(outcome.files.size(), 3u);
    EXPECT_EQ(outcome.files[0], at("Relatorio página 1.png").string());
    // Twice 612 by 792 is 1224 by 1584, with the sides swapped for the turned page. The wide page
    // would be 4000 by 2000, so it is scaled down to a long side of 3000.
    EXPECT_EQ(pixelSize(outcome.files[0]), QSize(1584, 1224));
    EXPECT_EQ(pixelSize(outcome.files[1]), QSize(1224, 1584));
    EXPECT_EQ(pixelSize(outcome.files[2]), QSize(3000, 1500));

    const auto many = pdf("Muitas.pdf", 205, {20, 20});
    const auto capped = ConvertActions::convert({many.string()}, F::pdfPages, nullptr);
    EXPECT_EQ(capped.files.size(), 200u);
    EXPECT_TRUE(capped.truncated);
    EXPECT_EQ(capped.message, "Convertidas as primeiras 200 páginas.");
    // Page numbers are padded to the width needed, three digits here, so the files sort in page
    // order. The two-page document above gets a plain 1.
    EXPECT_TRUE(fs::exists(at("Muitas página 001.png")));
    EXPECT_TRUE(fs::exists(at("Muitas página 200.png")));
    EXPECT_FALSE(fs::exists(at("Muitas página 201.png")));
}

TEST_F(ConvertActionsTest, aLockedPdfSaysSoAndTheOtherStillConverts)
{
    const auto open = pdf("aberto.pdf", 1, {100, 100});
    const auto plain = pdf("plain.pdf", 1, {100, 100});
    // Of the two passwords given to qpdf, the first is the one needed to open the file; the second
    // is the owner's.
    output({"/usr/bin/qpdf", "--encrypt", "segredo", "dono", "256", "--", plain.string(), at("senha.pdf").string()});
    const auto outcome = ConvertActions::convert({at("senha.pdf").string(), open.string()}, F::pdfPages, nullptr);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.total, 2);
    // The message reports the locked file even though the other one succeeded, and the count stays
    // at 1 of 2.
    EXPECT_EQ(outcome.message, "Este PDF está protegido por senha.");
    EXPECT_EQ(outcome.files, std::vector<std::string>{at("aberto página 1.png").string()});
}

TEST_F(ConvertActionsTest, videoAndSoundThroughFfmpeg)
{
    // A leading dash and a quote in the name reach ffmpeg as one argument, not an option.
    const std::string clip = at("-clip \"1\".mov").string();
    // Makes one second of test pattern with a tone, so the clip has both a picture and a sound
    // stream. The file: prefix makes ffmpeg read the rest as a local path, whatever characters it
    // holds.
    output({"/usr/bin/ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=d=1:s=160x120", "-f",
            "lavfi", "-i", "sine=d=1", "-shortest", "file:" + clip});
    const auto mp4 = ConvertActions::convert({clip}, F::mp4H264, nullptr);
    ASSERT_EQ(mp4.files, std::vector<std::string>{at("-clip \"1\".mp4").string()}) << mp4.message.value_or("");
    // The csv=p=0 form prints bare codec names, so a plain search finds them.
    const std::string streams = output({"/usr/bin/ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of",
                                        "csv=p=0", "file:" + mp4.files[0]});
    EXPECT_NE(streams.find("h264"), std::string::npos) << streams;
    EXPECT_NE(streams.find("aac"), std::string::npos) << streams;

    const auto sound = ConvertActions::convert({clip}, F::m4a, nullptr);
    EXPECT_EQ(sound.files, std::vector<std::string>{at("-clip \"1\".m4a").string()});

    // A picture named like a video has nothing to export.
    test::writeFile(at("fake.mov"), "nothing");
    const auto refused = ConvertActions::convert({at("fake.mov").string()}, F::mp4HEVC, nullptr);
    EXPECT_TRUE(refused.files.empty());
    EXPECT_EQ(refused.message, "Este computador não exporta HEVC para esse vídeo.");
}

TEST_F(ConvertActionsTest, aCancelledExportLeavesNoPartialFile)
{
    const std::string clip = at("longo.mov").string();
    // The source has 120 seconds at 30 frames, 3600 in all. Coarse mpeg4 is quick to make, while
    // encoding it again as HEVC takes long enough to be cancelled midway.
    output({"/usr/bin/ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=d=120:s=640x480:r=30",
            "-c:v", "mpeg4", "-q:v", "31", "file:" + clip});
    // Declared before the future, because the worker holds its address. A future from std::async
    // waits in its destructor, so the worker ends before this object goes.
    BoundedProcess::Cancellation cancellation;
    auto running = std::async(std::launch::async,
                              [&] { return ConvertActions::convert({clip}, F::mp4HEVC, &cancellation); });
    // Cancelled once ffmpeg has begun writing its hidden file.
    const auto writing = [&] {
        for (const auto& name : names()) {
            if (name.starts_with(".brimlet-")) return true;
        }
        return false;
    };
    // Waiting on the future paces the polling and also ends the loop if the conversion finishes
    // early, so the test cannot hang here.
    while (!writing() && running.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {}
    cancellation.cancel();
    // Waits for the worker to return, so the folder is listed only after any cleaning up is over.
    const auto outcome = running.get();
    EXPECT_TRUE(outcome.files.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"longo.mov"});
}

TEST_F(ConvertActionsTest, compressionHoldsTheSideDropsTheLocationAndTurnsUpright)
{
    const auto photo = picture("foto.jpg", {4000, 3000}, Qt::white, "jpeg", 100);
    // Orientation 6 asks viewers to turn the stored picture a quarter clockwise. The location must
    // be dropped and the maker kept, which shows that metadata is filtered and not simply
    // discarded.
    output({"/usr/bin/exiv2", "-q", "-M", "set Exif.GPSInfo.GPSLatitude 4/1 15/1 33/1", "-M",
            "set Exif.GPSInfo.GPSLatitudeRef S", "-M", "set Exif.Image.Make Brimlet", "-M",
            "set Exif.Image.Orientation 6", photo.string()});
    const std::string before = test::readFile(photo);
    const auto outcomes = FileActions::compress({photo.string(), at("b.gif").string()}, ImageCompression());
    ASSERT_EQ(outcomes.size(), 1u) << "the GIF gets no outcome";
    ASSERT_EQ(outcomes[0].kind, ImageCompressor::Outcome::Kind::made);
    EXPECT_EQ(outcomes[0].file, at("foto-comprimida.jpg").string());
    // 4000 by 3000 shrinks to 2560 by 1920, then the quarter turn swaps the sides.
    EXPECT_EQ(pixelSize(outcomes[0].file), QSize(1920, 2560)) << "turned upright, long side 2560";
    const std::string tags = output({"/usr/bin/exiv2", "-pa", outcomes[0].file});
    EXPECT_EQ(tags.find("GPS"), std::string::npos) << tags;
    EXPECT_NE(tags.find("Brimlet"), std::string::npos) << "the rest of the metadata travels";
    const auto orientation = tags.find("Exif.Image.Orientation");
    ASSERT_NE(orientation, std::string::npos) << tags;
    // With the pixels already turned, the tag must say upright or viewers would turn the picture
    // twice. The search stays within the tag's own line, so the same words elsewhere do not count.
    EXPECT_NE(tags.substr(orientation, tags.find('\n', orientation) - orientation).find("top, left"), std::string::npos)
        << tags;
    EXPECT_EQ(test::readFile(photo), before);

    // A small copy no smaller than its source, with nothing to strip, is not kept.
    const auto tiny = picture("tiny.jpg", {8, 8}, Qt::white, "jpeg", 10);
    const auto optimal = FileActions::compress({tiny.string()}, ImageCompression());
    ASSERT_EQ(optimal.size(), 1u);
    EXPECT_EQ(optimal[0].kind, ImageCompressor::Outcome::Kind::alreadyOptimal);
    EXPECT_FALSE(fs::exists(at("tiny-comprimida.jpg")));

    // A PNG changes format: kept even when larger.
    const auto png = picture("Praia.png", {100, 80}, Qt::white, "png");
    const auto changed = FileActions::compress({png.string()}, ImageCompression());
    ASSERT_EQ(changed[0].kind, ImageCompressor::Outcome::Kind::made);
    // The picture is already below the long side limit and is not enlarged.
    EXPECT_EQ(pixelSize(changed[0].file), QSize(100, 80));
}

TEST_F(ConvertActionsTest, textIsReadFromPicturesAndPdfs)
{
    QImage image(900, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(64);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 900, 200), Qt::AlignCenter, QStringLiteral("Olá mundo"));
    }
    ASSERT_TRUE(image.save(QString::fromStdString(at("placa.png").string())));
    // An empty file among the sources must not keep the other from being read.
    test::writeFile(at("vazio.png"), "");
    const auto read = VisionActions::recognizeText({at("placa.png").string(), at("vazio.png").string()}, nullptr);
    EXPECT_NE(read.text.find("Olá mundo"), std::string::npos) << read.text;
    EXPECT_FALSE(read.truncated);

    // Twenty-two pages are more than one reading takes, so the result is marked as cut short.
    const auto many = pdf("longo.pdf", 22, {40, 40});
    EXPECT_TRUE(VisionActions::recognizeText({many.string()}, nullptr).truncated);
}
