/*
 * Maps each answer source to fixed Portuguese words; a value outside the enum gives empty text.
 */
#include "SkerrowKit/Agents/PermissionAnswer.h"

namespace skerrow {

std::string_view PermissionAnswer::sourceText(Source source)
{
    switch (source) {
    case Source::card: return "no cartão";
    case Source::hotkey: return "pelo teclado";
    }
    return "";
}

}  // namespace skerrow
