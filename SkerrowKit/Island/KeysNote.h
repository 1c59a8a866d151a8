#pragma once

#include <string>

namespace skerrow {

/// What the user is told, where they look first, of the keys that do not reach the program: the whole sentence,
/// and a few words of it for a place with room for no more (the first-open checklist's header), which leads to
/// the sentence. Both empty where every key works.
struct KeysNote {
    std::string sentence;
    std::string brief;

    bool empty() const { return sentence.empty(); }
    bool operator==(const KeysNote&) const = default;
};

}  // namespace skerrow
