#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What the harnesses share: a check that stops the run on a wrong answer, as a sanitizer stops it on a fault, and
/// ways to cut one input into the pieces a parser is fed.
namespace skerrow::fuzz {

/// Stops the run with the broken expectation named, so libFuzzer keeps the input that broke it.
inline void expect(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "wrong answer: %s\n", what);
    std::abort();
}

inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// The input taken apart: a few bytes of choices in front, then the rest.
class Input {
public:
    explicit Input(std::string_view bytes) : m_rest(bytes) {}

    /// The next byte of choices; 0 once the input is used up.
    std::uint8_t byte()
    {
        if (m_rest.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }
    /// Up to the next line feed (left out), or the rest.
    std::string_view line()
    {
        const auto end = m_rest.find('\n');
        const auto taken = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return taken;
    }
    bool empty() const { return m_rest.empty(); }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

/// A folder of this process's own for the files a harness writes, removed when the process ends.
inline const std::filesystem::path& scratch()
{
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::string name = (std::filesystem::temp_directory_path() / "brimlet-fuzz-XXXXXX").string();
            expect(mkdtemp(name.data()) != nullptr, "no scratch folder");
            path = name;
        }
        ~Folder() { std::filesystem::remove_all(path); }
    };
    static const Folder folder;
    return folder.path;
}

/// The text cut into pieces at points that `seed` chooses: the same text whatever the pieces, for readers fed as
/// bytes arrive.
inline std::vector<std::string_view> pieces(std::string_view text, std::uint32_t seed)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = 1 + (seed >> 16) % (text.size() < 64 ? text.size() : 64);
        out.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace skerrow::fuzz
