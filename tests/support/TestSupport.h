#pragma once

#include "tests/support/JsonPrinting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow::test {

/// The path of a file under tests/fixtures.
std::string fixturePath(std::string_view relative);
/// The bytes of a fixture; fails the test (and returns "") when it cannot be read.
std::string readFixture(std::string_view relative);

/// A fresh, short temporary home for one test: HOME and the XDG folders point into it while it lives, and it is
/// removed afterwards. Short so that socket paths stay far below their 108-byte limit.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path dataFolder() const { return m_path / "data" / "Brimlet"; }
    std::filesystem::path configFolder() const { return m_path / "config" / "Brimlet"; }

private:
    std::filesystem::path m_path;
    std::map<std::string, std::optional<std::string>> m_saved;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
/// An editor that saves in place: opening truncates the file (creating it when missing), then each `write` adds a
/// piece through the same descriptor, as `printf … > file` and many editors do.
class InPlaceEditor {
public:
    explicit InPlaceEditor(const std::filesystem::path& path);
    ~InPlaceEditor();
    InPlaceEditor(const InPlaceEditor&) = delete;
    InPlaceEditor& operator=(const InPlaceEditor&) = delete;

    void write(std::string_view bytes);

private:
    int m_fd = -1;
};

/// The permission bits of a file (its link's target), 0 when there is none.
unsigned modeOf(const std::filesystem::path& path);
/// The names in a folder, sorted; empty when it cannot be listed.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

/// Whether a process has ended: it is gone, or only waits to be reaped by whoever adopted it.
bool processEnded(int pid);
/// The threads of this process that go by `name`.
int threadsNamed(std::string_view name);

bool equalJSON(std::string_view actual, std::string_view expected);

/// `inner` inside `levels` arrays, each alternate one an object member: the shape of hostile deep input.
std::string nestedJSON(int levels, std::string_view inner = "0");

/// Matches a text that parses to the same JSON value as `expected`.
MATCHER_P(EqualsJSON, expected, std::string("is JSON equal to ") + std::string(expected))
{
    return equalJSON(arg, expected);
}

}  // namespace skerrow::test
