/*
 * Chooses a session's short title from its folder name and last prompt. display prefers a real
 * folder name and turns to trim when the folder is empty or isScratch recognises it.
 */
#include "SkerrowKit/Agents/SessionTitle.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace skerrow::SessionTitle {

std::optional<std::string> trim(std::string_view prompt)
{
    for (const auto& line : TextUnits::nonEmptyLines(prompt)) {
        // A line can be non-empty and still hold only spaces, hence the second test after
        // trimming.
        const std::string title = TextUnits::trimmedSpaces(line);
        if (!title.empty()) return TextUnits::shortened(title, maxLength);
    }
    return std::nullopt;
}

bool isScratch(std::string_view folderName)
{
    // Compiled once and shared by later calls, each of which makes its own matcher. If compiling
    // fails, no folder counts as scratch.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(R"(^scratch-\d{4}-\d{2}-\d{2}-[0-9a-fA-F]+$)"), 0, status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    if (!pattern) return false;
    // The matcher refers to this string without copying it, so it must outlive the matcher.
    const icu::UnicodeString name = icu::UnicodeString::fromUTF8(
        icu::StringPiece(folderName.data(), static_cast<int32_t>(folderName.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(name, status));
    if (U_FAILURE(status)) return false;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

std::string display(std::string_view project, const std::optional<std::string>& lastPrompt)
{
    if (!project.empty() && !isScratch(project)) return std::string(project);
    if (lastPrompt) {
        if (auto title = trim(*lastPrompt)) return std::move(*title);
    }
    // An empty folder name stays empty here; only a scratch folder gets the generic title.
    if (project.empty()) return {};
    return L("Conversa");
}

}  // namespace skerrow::SessionTitle
