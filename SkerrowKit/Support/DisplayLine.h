#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skerrow {

/// Text from outside (agents, prompts, folder names) made safe to draw on one line: control characters and line
/// or paragraph separators become spaces, and the marks that embed, override or isolate a writing direction are
/// dropped, so nothing in the text can reorder what is drawn around it.
namespace DisplayLine {

/// Most characters a drawn line keeps; the view elides long lines anyway, this only bounds the work.
inline constexpr std::size_t maxCharacters = 300;

std::string clean(std::string_view text, std::size_t limit = maxCharacters);
bool isDirectionMark(char32_t scalar);

}  // namespace DisplayLine
}  // namespace skerrow
