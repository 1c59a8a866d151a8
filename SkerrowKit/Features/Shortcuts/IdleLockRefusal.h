#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// Why the machine is not kept awake although the mode asks for it.
enum class IdleLockRefusal {
    /// No system bus to ask: stay-awake cannot work here at all.
    noSystemBus,
    /// Nothing owns logind's name on the bus.
    noLogind,
    /// logind answered with an error, or with no lock.
    denied,
    /// logind did not answer in time.
    noAnswer,
};

namespace IdleLockRefusals {

/// The refusal a failed `Inhibit` call stands for, by the bus error's name.
IdleLockRefusal fromBusError(std::string_view errorName);
/// "Indisponível" without a system bus, else "Recusado".
std::string title(IdleLockRefusal refusal);
/// The reason in a few words, to follow the title.
std::string reason(IdleLockRefusal refusal);
/// The title and the reason on one line.
std::string status(IdleLockRefusal refusal);

}  // namespace IdleLockRefusals
}  // namespace skerrow
