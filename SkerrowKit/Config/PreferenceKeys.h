#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace skerrow {

/// How a preference is stored.
enum class PreferenceType {
    boolean,
    /// A number that may have a fraction.
    number,
    /// A number kept whole.
    wholeNumber,
    text,
    /// Bytes, stored tagged (`Preferences::dataValue`).
    data,
    /// A JSON value of the reader's own shape.
    structured,
};

/// One preference: its key, its type, and what a reader takes while it is absent or of another type. A reader
/// whose own rule decides that (a text parsed into a case, a value read either as a Bool or a number) has none.
struct PreferenceKey {
    std::string_view name;
    PreferenceType type;
    std::variant<std::monostate, bool, double, std::string_view> fallback = {};
};

/// Every preference the program reads or writes. Code names a key only through its owner's constant, and the
/// table lists those constants, so a key the table lacks is a key nobody declared.
namespace PreferenceKeys {

/// The keys of the table itself; the module switches ("module.…" and the five older ones) and the hotkeys
/// ("hotkey.…") come from their own tables and are found by `find` too.
std::span<const PreferenceKey> listed();
std::optional<PreferenceKey> find(std::string_view name);

}  // namespace PreferenceKeys
}  // namespace skerrow
