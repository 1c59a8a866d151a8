/*
 * Checks how the format names offered by an X11 or Wayland clipboard are turned into type names,
 * which format is then read, and how a file list becomes paths. A password manager's hint adds a
 * concealed type, so code looking at type names alone can notice it.
 */
#include "SkerrowKit/Features/Clipboard/ClipboardTargets.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Names = std::vector<std::string>;

TEST(ClipboardTargets, formatsBecomeTypeNames)
{
    // TARGETS and TIMESTAMP describe the clipboard and not its content, so they vanish. The two
    // text formats merge into one type, as do the two file lists, while an unknown format keeps
    // its own name.
    const Names targets = {"TARGETS",          "TIMESTAMP",  "UTF8_STRING",   "text/plain",
                           "image/png",        "image/tiff", "text/uri-list", "x-special/gnome-copied-files",
                           "application/x-foo"};
    EXPECT_EQ(ClipboardTargets::typeNames(targets, std::nullopt),
              (Names{"public.utf8-plain-text", "public.png", "public.tiff", "public.file-url", "application/x-foo"}));
    const Names marked = {"UTF8_STRING", "x-kde-passwordManagerHint"};
    EXPECT_EQ(ClipboardTargets::typeNames(marked, "secret"),
              (Names{"public.utf8-plain-text", "org.nspasteboard.ConcealedType"}));
    // A hint that could not be read counts as secret; another value does not.
    EXPECT_EQ(ClipboardTargets::typeNames(marked, std::nullopt).back(), "org.nspasteboard.ConcealedType");
    EXPECT_EQ(ClipboardTargets::typeNames(marked, "public"), (Names{"public.utf8-plain-text"}));
    EXPECT_EQ(ClipboardTargets::typeNames({"org.nspasteboard.TransientType"}, std::nullopt),
              (Names{"org.nspasteboard.TransientType"}));
}

TEST(ClipboardTargets, theFormatsToRead)
{
    // The choice follows a fixed preference and not the order offered: UTF8_STRING wins though it
    // comes last.
    EXPECT_EQ(ClipboardTargets::textTarget({"STRING", "text/plain", "UTF8_STRING"}), "UTF8_STRING");
    EXPECT_EQ(ClipboardTargets::textTarget({"STRING"}), "STRING");
    // STRING is Latin-1 by X11 convention, so its bytes must be converted before use as UTF-8.
    EXPECT_TRUE(ClipboardTargets::isLatin1("STRING"));
    EXPECT_EQ(ClipboardTargets::textTarget({"image/png"}), std::nullopt);
    EXPECT_EQ(ClipboardTargets::imageTarget({"image/tiff", "image/png"}), "image/png");
    EXPECT_EQ(ClipboardTargets::imageTarget({"image/jpeg"}), std::nullopt);
    EXPECT_EQ(ClipboardTargets::filesTarget({"x-special/gnome-copied-files", "text/uri-list"}), "text/uri-list");
}

TEST(ClipboardTargets, fileListsGivePathsOnlyWhenEveryEntryIsLocal)
{
    struct Case {
        const char* target;
        const char* list;
        Names paths;
    };
    // One entry that is not a local file empties the whole list, so a mixed copy is never shown as
    // half its files. A localhost address counts as local, another server does not. Broken escapes
    // and an encoded zero byte, which would end a C path early, are refused too. In the GNOME
    // format the first line is the verb, not a path.
    const Case cases[] = {
        {"text/uri-list", "file:///home/u/a%20b.txt\r\nfile://localhost/tmp/c\r\n", {"/home/u/a b.txt", "/tmp/c"}},
        {"text/uri-list", "# comment\nfile:///x", {"/x"}},
        {"text/uri-list", "file:///x\nhttps://example.com/y", {}},
        {"text/uri-list", "file://server/share/x", {}},
        {"text/uri-list", "file:///bad%zz", {}},
        {"text/uri-list", "file:///nul%00byte", {}},
        {"x-special/gnome-copied-files", "copy\nfile:///home/u/a\nfile:///home/u/b", {"/home/u/a", "/home/u/b"}},
        {"x-special/gnome-copied-files", "cut\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ClipboardTargets::filePaths(c.target, c.list), c.paths);
    }
}
