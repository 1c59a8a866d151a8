/*
 * Checks the rules behind the tray's actions without touching a real file: which files an action
 * takes, how results are named, how outcomes are summed up and what the user reads. Paths are
 * judged by their extension, and name lookups receive an existence check as a function, so a taken
 * name is simulated with a lambda. The menu cases then combine files, a busy flag and capabilities
 * into enabled states and grouped notes. The notice cases turn result counts into the final
 * wording.
 */
#include "SkerrowKit/Features/Tray/ImageCompression.h"
#include "SkerrowKit/Features/Tray/TrayActionMenu.h"
#include "SkerrowKit/Features/Tray/TrayConvert.h"
#include "SkerrowKit/Features/Tray/TrayNotices.h"
#include "SkerrowKit/Features/Tray/TrayVision.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;
using F = TrayConvert::Format;
using A = TrayAction;

namespace {
// With no name taken, the first candidate is used, so these cases show the plain name without a
// number.
const auto nothing = [](const std::string&) { return false; };
const TrayCapabilities all{.cutout = true};
}  // namespace

TEST(TrayConvert, optionsFollowTheFiles)
{
    struct Case {
        std::vector<std::string> files;
        std::vector<F> options;
    };
    // An image is not offered the format it already has, whatever the case of its extension. In a
    // mixed selection each image format is offered again, since it changes at least one of the
    // files.
    const Case cases[] = {
        {{"/a/photo.JPG"}, {F::png, F::heic, F::imagesToPDF}},
        {{"/a/scan.heif"}, {F::jpeg, F::png, F::imagesToPDF}},
        {{"/a/clip.mp4"}, {F::mp4H264, F::mp4HEVC}},
        {{"/a/voice.m4a"}, {F::m4a}},
        {{"/a/doc.pdf"}, {F::pdfPages}},
        {{"/a/notes.txt"}, {}},
        {{"/a/a.jpg", "/a/b.png"}, {F::jpeg, F::png, F::heic, F::imagesToPDF}},
    };
    for (const auto& c : cases) EXPECT_EQ(TrayConvert::options(c.files), c.options) << c.files.front();
    // Leaves out the file that is already a JPEG and the one that is not an image.
    EXPECT_EQ(TrayConvert::sources(F::jpeg, {"/a.jpg", "/b.png", "/c.mov"}), std::vector<std::string>{"/b.png"});
    EXPECT_EQ(TrayConvert::title(F::mp4H264), "Vídeo MP4 (H.264)");
    EXPECT_EQ(TrayConvert::fromRawValue("pdfPages"), F::pdfPages);
    EXPECT_EQ(TrayConvert::fromRawValue("gif"), std::nullopt);
}

TEST(TrayConvert, pagesNamesAndSummaries)
{
    // At most 200 pages are converted. Exactly 200 is not truncated, and a negative count becomes
    // 0.
    EXPECT_EQ(TrayConvert::pagesToConvert(250), 200);
    EXPECT_TRUE(TrayConvert::isTruncated(250));
    EXPECT_FALSE(TrayConvert::isTruncated(200));
    EXPECT_EQ(TrayConvert::pagesToConvert(-3), 0);
    // The page number is padded to the digits of the total, so names sort in page order: 7 of 120
    // becomes 007, and 1 of 12 becomes 01.
    EXPECT_EQ(TrayConvert::pageDestination("/r/Relatorio.pdf", 7, 120, nothing), "/r/Relatorio página 007.png");
    EXPECT_EQ(TrayConvert::pageDestination("/r/R.pdf", 3, 9, nothing), "/r/R página 3.png");
    EXPECT_EQ(TrayConvert::pageDestination("/r/R.pdf", 1, 12, nothing), "/r/R página 01.png");
    EXPECT_EQ(TrayConvert::destination("/f/foto.jpg", F::png, [](const std::string& p) { return p == "/f/foto.png"; }),
              "/f/foto 2.png");
    // Several images share a general name beside the first one; a single image lends its own name.
    // An empty list has no folder to write to, so there is no destination.
    EXPECT_EQ(TrayConvert::combinedPDFDestination({"/i/a.png", "/j/b.png", "/k/c.png"}, nothing), "/i/Imagens.pdf");
    EXPECT_EQ(TrayConvert::combinedPDFDestination({"/i/a.png"}, nothing), "/i/a.pdf");
    EXPECT_EQ(TrayConvert::combinedPDFDestination({}, nothing), std::nullopt);
    using S = TrayConvert::Summary;
    EXPECT_EQ(TrayConvert::summarize(0, 3), (S{S::Kind::none, 0, 0}));
    EXPECT_EQ(TrayConvert::summarize(2, 3), (S{S::Kind::partial, 2, 3}));
    // More results than sources are held to the total, so 5 of 3 reads as all 3.
    EXPECT_EQ(TrayConvert::summarize(5, 3), (S{S::Kind::all, 3, 3}));
    // The location block must not travel into the converted image, while the other properties
    // stay.
    const auto kept = TrayConvert::sanitizedImageProperties(std::map<std::string, int>{{"{GPS}", 1}, {"{Exif}", 2}});
    EXPECT_EQ(kept, (std::map<std::string, int>{{"{Exif}", 2}}));
}

TEST(TrayVision, rules)
{
    // Text can be read from images and PDFs, but cut-outs below take images alone.
    EXPECT_EQ(TrayVision::textSources({"/a.png", "/b.PDF", "/c.txt"}), (std::vector<std::string>{"/a.png", "/b.PDF"}));
    EXPECT_EQ(TrayVision::cutoutSources({"/a.gif", "/b.pdf"}), std::vector<std::string>{"/a.gif"});
    EXPECT_EQ(TrayVision::pagesToRead(30), 20);
    EXPECT_FALSE(TrayVision::isTruncated(20));
    // Each part is trimmed first and then dropped if empty, so no extra blank lines appear between
    // the texts.
    EXPECT_EQ(TrayVision::joinText({" a ", "", "b\n"}), "a\n\nb");
    EXPECT_EQ(
        TrayVision::cutoutDestination("/g/Gato.jpg", [](const std::string& p) { return p == "/g/Gato sem fundo.png"; }),
        "/g/Gato sem fundo 2.png");
    using C = TrayVision::CutoutResult;
    using S = TrayVision::CutoutSummary;
    // One success is enough for done. Without one, a failure outranks a missing object, and an
    // empty list counts as no object.
    EXPECT_EQ(TrayVision::summarize({C::noObject, C::failed}), S::failed);
    EXPECT_EQ(TrayVision::summarize({C::failed, C::made}), S::done);
    EXPECT_EQ(TrayVision::summarize({}), S::noObject);
    struct Size {
        double w, h;
        int rotation;
        double ew, eh;
    };
    // Sizes are doubled unless the longer side would pass 3000: 2000 by 1000 would become 4000 by
    // 2000, so it is scaled by 1.5 instead. A quarter turn either way swaps width and height.
    for (const Size s : {Size{612, 792, 0, 1224, 1584}, Size{2000, 1000, 0, 3000, 1500}, Size{612, 792, 90, 1584, 1224},
                         Size{612, 792, -90, 1584, 1224}, Size{0.5, 0.5, 0, 1, 1}}) {
        const auto size = TrayVision::renderSize(s.w, s.h, s.rotation, 3000, 2);
        EXPECT_DOUBLE_EQ(size.width, s.ew);
        EXPECT_DOUBLE_EQ(size.height, s.eh);
    }
    // When the first flag is set there is no time limit, whatever the second one says; otherwise
    // the second chooses between 8 and 5 seconds.
    EXPECT_EQ(TrayVision::noticeSeconds(true, true), std::nullopt);
    EXPECT_EQ(TrayVision::noticeSeconds(false, true), 8.0);
    EXPECT_EQ(TrayVision::noticeSeconds(false, false), 5.0);
    EXPECT_EQ(TrayVision::serviceFiles({"https://x", "/a", "/b"}), (std::vector<std::string>{"/a", "/b"}));
}

TEST(ImageCompression, settingsNamesAndKeeping)
{
    EXPECT_EQ(ImageCompression::stored(std::nullopt, std::nullopt, std::nullopt, std::nullopt), ImageCompression());
    // Stored values that do not fit are replaced one by one instead of failing as a whole: the
    // upper-case name gives jpeg, 75 gives 80 and 3000 gives 2560, while the flag is kept.
    EXPECT_EQ(ImageCompression::stored("HEIC", 75, 3000, true),
              ImageCompression(ImageCompression::Format::jpeg, 80, 2560, true));
    EXPECT_EQ(ImageCompression::stored("heic", 60, 4096, false),
              ImageCompression(ImageCompression::Format::heic, 60, 4096, false));
    EXPECT_TRUE(ImageCompression::accepts("/a/x.TIFF"));
    EXPECT_FALSE(ImageCompression::accepts("/a/x.gif"));
    // The default output is JPEG, so the extension changes along with the added suffix, and the
    // number goes between suffix and extension.
    EXPECT_EQ(ImageCompression().destination("/p/Praia.png",
                                             [](const std::string& p) { return p == "/p/Praia-comprimida.jpg"; }),
              "/p/Praia-comprimida 2.jpg");
    // A smaller copy is kept. A larger one needs one of the two flags, an equal size without them
    // is not worth keeping, and an empty result is refused even with both.
    EXPECT_TRUE(ImageCompression::keepsCopy(100, 90, false, false));
    EXPECT_TRUE(ImageCompression::keepsCopy(100, 120, true, false));
    EXPECT_TRUE(ImageCompression::keepsCopy(100, 120, false, true));
    EXPECT_FALSE(ImageCompression::keepsCopy(100, 100, false, false));
    EXPECT_FALSE(ImageCompression::keepsCopy(100, 0, true, true));
}

TEST(TrayActionMenu, gridAndLabels)
{
    const auto groups = TrayActionMenu::groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, "Compartilhar");
    // Rows hold two actions, and an odd last one gets a row to itself.
    EXPECT_EQ(TrayActionMenu::rows(groups[2]),
              (std::vector<std::vector<A>>{{A::compress, A::copyText}, {A::removeBackground}}));
    EXPECT_EQ(TrayActionMenu::gridRowCount(), 4);
    // The label shortens when the second argument goes from 1 to 2, while the full title does not
    // depend on it.
    EXPECT_EQ(TrayActionMenu::label(A::removeBackground, 1), "Tirar fundo");
    EXPECT_EQ(TrayActionMenu::label(A::removeBackground, 2), "Fundo");
    EXPECT_EQ(TrayActionMenu::label(A::moveTo, 2), "Mover");
    EXPECT_EQ(TrayActionMenu::title(A::moveTo), "Mover para…");
}

TEST(TrayActionMenu, statesAndNotes)
{
    using Notes = std::vector<std::string>;
    struct Case {
        std::string what;
        std::vector<std::string> files;
        bool busy;
        TrayCapabilities capabilities;
        Notes notes;
    };
    // Actions disabled for the same reason share one note, with their names in front. Being busy
    // gives one reason for all six, even with an empty tray, while an empty tray that is not busy
    // gives no notes at all.
    const Case cases[] = {
        {"empty", {}, false, all, {}},
        {"busy", {}, true, all, {"Mover, Zipar, Converter, Comprimir, Texto, Fundo: Trabalhando, aguarde"}},
        {"one JPEG", {"/a.jpg"}, false, all, {}},
        {"a text file",
         {"/notes.txt"},
         false,
         all,
         {"Converter: Nada a converter nestes arquivos", "Comprimir, Fundo: Nenhuma imagem na bandeja",
          "Texto: Nenhuma imagem ou PDF na bandeja"}},
        {"no cut-outs here", {"/a.jpg"}, false, {.cutout = false}, {"Fundo: Recorte indisponível neste computador"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayActionMenu::disabledNotes(c.files, c.busy, c.capabilities), c.notes) << c.what;

    // An entry without a path stands for a file that is gone. It must not disable anything, just
    // as an empty tray does not.
    const std::vector<TrayEntry> missingOnly = {{TrayItem{"1", "gone.txt", {}, {}}, std::nullopt}};
    for (const A action : TrayActionMenu::allActions) {
        EXPECT_TRUE(TrayActionMenu::state(action, missingOnly, false, all).enabled) << "a missing file counts as none";
    }
    EXPECT_EQ(TrayActionMenu::state(A::convert, std::vector<std::string>{"/n.txt"}, false, all),
              (TrayActionState{false, "Nada a converter nestes arquivos"}));
}

TEST(TrayNotices, wording)
{
    using K = TrayNotice::Kind;
    // One result is named, several are counted; the flag switches the wording from zipping to
    // extracting.
    EXPECT_EQ(TrayNotices::archived({"/a/Projeto.zip"}, false), (TrayNotice{"Projeto.zip pronto", K::success}));
    EXPECT_EQ(TrayNotices::archived({"/a", "/b", "/c", "/d"}, true), (TrayNotice{"4 itens extraídos", K::success}));
    EXPECT_EQ(TrayNotices::archived({}, false).text, "Não deu para zipar.");
    EXPECT_EQ(TrayNotices::compressed({.made = 1}), (TrayNotice{"1 imagem comprimida", K::success}));
    EXPECT_EQ(TrayNotices::compressed({.made = 1, .ignored = 1}).text,
              "1 imagem comprimida · 1 ignorado(s): só PNG, JPEG, HEIC e TIFF");
    // Ignored files change the message: the two images already optimal are not mentioned here,
    // though without ignored files they get the wording below.
    EXPECT_EQ(TrayNotices::compressed({.alreadyOptimal = 2, .ignored = 1}).text,
              "Nenhuma imagem comprimida. · 1 ignorado(s): só PNG, JPEG, HEIC e TIFF");
    EXPECT_EQ(TrayNotices::compressed({.alreadyOptimal = 2}), (TrayNotice{"Já está otimizada", K::failure}));
    // A specific reason replaces the general failure text.
    EXPECT_EQ(TrayNotices::converted(0, 2, "Este PDF está protegido por senha.", false).text,
              "Este PDF está protegido por senha.");
    EXPECT_EQ(TrayNotices::converted(0, 1, std::nullopt, false).text, "Não deu para converter.");
    // A partial result counts as a failure, so that the files left out do not pass unnoticed.
    EXPECT_EQ(TrayNotices::converted(2, 3, std::nullopt, false), (TrayNotice{"2 de 3 convertidos", K::failure}));
    // Cutting off pages adds a remark but leaves the notice a success.
    EXPECT_EQ(TrayNotices::converted(1, 1, std::nullopt, true),
              (TrayNotice{"Arquivo convertido · Convertidas as primeiras 200 páginas.", K::success}));
    EXPECT_EQ(TrayNotices::moved({"/x/a.txt"}).text, "a.txt movido");
    EXPECT_EQ(TrayNotices::moved({"/x/a", "/x/b"}).text, "2 itens movidos");
    EXPECT_EQ(TrayNotices::textCopied(true, true).text, "Texto copiado · só as 20 primeiras páginas de cada PDF");
}
