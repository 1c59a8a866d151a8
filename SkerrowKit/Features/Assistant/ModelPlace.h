#pragma once

#include <string>

namespace skerrow {

/// The words that tell where the assistant's texts are written: on this computer, or, once the user agreed, by a
/// model server on another machine, which the words then never deny.
namespace ModelPlace {

/// Under a text action's result; `cut` when only the beginning of the text was sent.
std::string resultNote(bool cut, bool here);
/// While a text action runs.
std::string generating(bool here);
/// Beside a text the model wrote.
std::string generatedMark(bool here);
/// The help of the day summary's mark.
std::string daySummaryHelp(bool here);

}  // namespace ModelPlace
}  // namespace skerrow
