#pragma once

#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Records of the lines a stretch of transcript bytes holds, and how many of its bytes are finished with.
struct UsageLinesRead {
    std::vector<UsageRecord> records;
    std::uint64_t consumed = 0;
};

/// Cutting transcript bytes into lines. Only a line holding both byte strings below is decoded at all, so the
/// many user and tool lines cost two searches each.
namespace UsageLines {

inline constexpr std::string_view marker = "\"usage\"";
inline constexpr std::string_view assistant = "\"type\":\"assistant\"";
/// What one read takes from a file; each of the scanner's reading threads holds one.
inline constexpr std::size_t chunkSize = 1024 * 1024;

/// The records of every whole line, in line order; bytes after the last line feed are left unexamined.
UsageLinesRead scan(std::string_view buffer);

}  // namespace UsageLines

/// Reads a transcript that arrives in chunks. An unfinished line is kept until its line feed comes; one that grows
/// beyond `maxLine` after a chunk is dropped with the rest of it, so the memory held stays bounded whatever the file.
class UsageLineReader {
public:
    static constexpr std::int64_t defaultMaxLine = 16 * 1024 * 1024;

    explicit UsageLineReader(std::int64_t maxLine = defaultMaxLine) : m_maxLine(maxLine) {}

    /// The records of the lines this chunk finishes, and the bytes of the stream now finished with (whole lines
    /// and dropped ones). Bytes of an unfinished line are never counted, so an offset advanced by `consumed`
    /// always points at the start of a line.
    UsageLinesRead feed(std::string_view chunk);

    std::size_t pendingBytes() const { return m_pending.size(); }
    /// The rest of a dropped line is being passed over.
    bool isSkipping() const { return m_skipping; }

private:
    std::int64_t m_maxLine;
    std::string m_pending;
    bool m_skipping = false;
};

}  // namespace skerrow
