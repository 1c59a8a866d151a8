// Verification codes in the messages of other programs: a code is 4 to 8 digits and nothing else, made of the
// text's own digits in their order; a long text has none; and a message's archived body reads back as its text.
#include "SkerrowKit/Features/Notifications/OneTimeCode.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "tests/fuzz/Fuzzing.h"

#include <algorithm>
#include <vector>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

/// A typed-stream archive of a string, as the messages store keeps a message's body.
std::vector<std::uint8_t> archived(std::string_view text)
{
    std::vector<std::uint8_t> body = {0x04, 0x0B, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd', 0x81};
    for (const char c : std::string_view("NSString+")) body.push_back(static_cast<std::uint8_t>(c));
    if (text.size() < 0x80) {
        body.push_back(static_cast<std::uint8_t>(text.size()));
    } else {
        body.insert(body.end(),
                    {0x81, static_cast<std::uint8_t>(text.size() & 0xFF), static_cast<std::uint8_t>(text.size() >> 8)});
    }
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0x86);
    return body;
}

/// Whether every character of `part` occurs in `text` in the same order.
bool inOrderWithin(std::string_view part, std::string_view text)
{
    std::size_t at = 0;
    for (const char c : part) {
        at = text.find(c, at);
        if (at == std::string_view::npos) return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    if (const auto code = OneTimeCode::code(text)) {
        expect(code->size() >= 4 && code->size() <= 8, "a code of fewer than 4 or more than 8 digits");
        expect(std::all_of(code->begin(), code->end(), [](char c) { return c >= '0' && c <= '9'; }),
               "a code of more than digits");
        expect(inOrderWithin(*code, text), "a code the text does not hold");
        expect(TextUnits::characterCount(text) <= 2000, "a code in a text too long to hold one");
    }

    const auto read = OneTimeCode::text(std::span(data, size));
    expect(!read || TextUnits::isValidUTF8(*read), "a body read as no text");
    if (!text.empty() && TextUnits::isValidUTF8(text) && size <= 4000) {
        const auto body = archived(text);
        expect(OneTimeCode::text(body) == text, "an archived body reads as another text");
        expect(OneTimeCode::code(std::nullopt, std::span<const std::uint8_t>(body)) == OneTimeCode::code(text),
               "the code of a body is not the code of its text");
    }
    return 0;
}
