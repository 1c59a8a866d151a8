/*
 * Wraps text in single quotes for a shell; empty text becomes '', still one word.
 */
#include "SkerrowKit/Support/ShellQuote.h"

namespace skerrow {

std::string singleQuoted(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    out += '\'';
    return out;
}

}  // namespace skerrow
