#include "SkerrowKit/Features/Tray/DisplayFileName.h"

#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow::DisplayFileName {

std::string shortened(std::string_view name, int limit)
{
    const auto characters = TextUnits::characters(name);
    const auto count = static_cast<int>(characters.size());
    if (limit <= 4 || count <= limit) return std::string(name);
    for (const char32_t scalar : TextUnits::scalars(name)) {
        if (TextUnits::isWhitespaceOrNewline(scalar)) return std::string(name);
    }
    const std::string extension = FileNaming::extension(name);
    const auto extensionLength = static_cast<int>(TextUnits::characterCount(extension));
    const bool keepsSuffix = !extension.empty() && extensionLength <= limit / 2;
    const int suffixLength = keepsSuffix ? extensionLength + 1 : 0;
    const int tail = keepsSuffix ? 1 : 3;
    const int keep = limit - 1 - suffixLength - tail;
    const auto join = [&](int from, int to) {
        std::string out;
        for (int i = from; i < to; ++i) out += characters[static_cast<std::size_t>(i)];
        return out;
    };
    if (keep < 1) return join(0, limit - 1) + "…";
    const int stemLength = count - suffixLength;
    return join(0, keep) + "…" + join(stemLength - tail, stemLength) + join(stemLength, count);
}

}  // namespace skerrow::DisplayFileName
