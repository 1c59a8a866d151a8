#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// A script as the teleprompter reads it. Lengths are user-perceived characters.
namespace TeleprompterScript {

/// Paragraphs cut into lines of at most `maxCharacters` (8 at least) at spaces and tabs; a longer word stands
/// alone. No line is empty.
std::vector<std::string> lines(std::string_view text, int maxCharacters);
/// Words of the whole script, cut at every white space.
int totalWords(std::string_view text);
/// Words of one line, cut at spaces and tabs only; at least 1.
int wordCount(std::string_view line);
/// Reading time in whole seconds at a speed level: 0 for no words, else at least 1.
int estimatedSeconds(std::string_view text, long long level);
/// "1 palavra", "120 palavras", or the localisation's plural entry.
std::string wordsLabel(int count);

}  // namespace TeleprompterScript
}  // namespace skerrow
