// "brimlet:" links, which any program may hand the island: a command is taken only within its ranges and lengths,
// a link refused says why, and a note appended never loses what the quick note held or passes its total.
#include "SkerrowKit/Island/URLCommand.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "tests/fuzz/Fuzzing.h"

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

void expectWithinBounds(const URLCommand& command, std::string_view existingNote)
{
    if (const auto* timer = std::get_if<URLCommand::TimerStart>(&command.value)) {
        expect(URLCommand::timerRange.contains(timer->minutes), "a timer outside its range");
    } else if (const auto* awake = std::get_if<URLCommand::Awake>(&command.value)) {
        expect(!awake->minutes || URLCommand::awakeRange.contains(*awake->minutes), "awake outside its range");
    } else if (const auto* hide = std::get_if<URLCommand::Hide>(&command.value)) {
        expect(!hide->minutes || URLCommand::awakeRange.contains(*hide->minutes), "hidden outside its range");
    } else if (const auto* focus = std::get_if<URLCommand::Focus>(&command.value)) {
        expect(!focus->name || (TextUnits::isValidUTF8(*focus->name) &&
                                TextUnits::characterCount(*focus->name) <= URLCommand::focusNameMaxLength),
               "a focus name that is no text or too long");
    } else if (const auto* note = std::get_if<URLCommand::Note>(&command.value)) {
        expect(TextUnits::isValidUTF8(note->text), "a note that is no text");
        expect(TextUnits::characterCount(note->text) <= URLCommand::noteMaxLength, "a note past its length");
        const std::string appended = URLCommand::appendNote(existingNote, note->text);
        expect(appended.starts_with(existingNote), "appending a note lost what the note held");
        expect(TextUnits::characterCount(appended) <=
                   std::max(URLCommand::noteTotalMaxLength, TextUnits::characterCount(existingNote)),
               "appending a note passed its total");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view url = fuzz::text(data, size);
    const auto command = URLCommand::parse(url);
    if (!command) {
        expect(!URLCommand::rejectionReason(url).empty(), "a link refused without a reason");
        return 0;
    }
    expect(TextUnits::lowercased(url.substr(0, 8)) == "brimlet:", "a link of another scheme taken as ours");
    // The note the link is appended to: empty, and one nearly full.
    expectWithinBounds(*command, "");
    expectWithinBounds(*command, std::string(URLCommand::noteTotalMaxLength - 3, 'n'));
    return 0;
}
