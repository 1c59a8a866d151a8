#include "SkerrowKit/Features/Usage/UsageLines.h"

#include <cstring>

namespace skerrow {
namespace {

bool contains(std::string_view line, std::string_view needle)
{
    return memmem(line.data(), line.size(), needle.data(), needle.size()) != nullptr;
}

void readLine(std::string_view line, std::vector<UsageRecord>& records)
{
    if (line.empty() || !contains(line, UsageLines::marker) || !contains(line, UsageLines::assistant)) return;
    if (auto record = UsageRecord::parse(line)) records.push_back(*record);
}

/// Reads the whole lines of the buffer into `read`'s records and gives the bytes up to the last line feed.
std::size_t scanInto(std::string_view buffer, UsageLinesRead& read)
{
    std::size_t offset = 0;
    while (offset < buffer.size()) {
        const void* found = std::memchr(buffer.data() + offset, '\n', buffer.size() - offset);
        if (!found) break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
        readLine(buffer.substr(offset, end - offset), read.records);
        offset = end + 1;
    }
    return offset;
}

}  // namespace

UsageLinesRead UsageLines::scan(std::string_view buffer)
{
    UsageLinesRead read;
    read.consumed = scanInto(buffer, read);
    return read;
}

UsageLinesRead UsageLineReader::feed(std::string_view chunk)
{
    UsageLinesRead read;
    if (m_skipping) {
        const void* found = std::memchr(chunk.data(), '\n', chunk.size());
        if (!found) {
            read.consumed = chunk.size();
            return read;
        }
        const auto skipped = static_cast<std::size_t>(static_cast<const char*>(found) - chunk.data()) + 1;
        read.consumed += skipped;
        chunk.remove_prefix(skipped);
        m_skipping = false;
    }
    // The line left unfinished by the last chunk is completed first; the rest is read where it lies, so only
    // the bytes of an unfinished line are ever copied.
    if (!m_pending.empty()) {
        const void* found = std::memchr(chunk.data(), '\n', chunk.size());
        if (!found) {
            m_pending.append(chunk);
            chunk = {};
        } else {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - chunk.data());
            m_pending.append(chunk.substr(0, end));
            readLine(m_pending, read.records);
            read.consumed += m_pending.size() + 1;
            m_pending.clear();
            chunk.remove_prefix(end + 1);
        }
    }
    const std::size_t finished = scanInto(chunk, read);
    read.consumed += finished;
    m_pending.append(chunk.substr(finished));
    if (static_cast<std::int64_t>(m_pending.size()) > m_maxLine) {
        read.consumed += m_pending.size();
        m_pending.clear();
        m_pending.shrink_to_fit();
        m_skipping = true;
    }
    return read;
}

}  // namespace skerrow
