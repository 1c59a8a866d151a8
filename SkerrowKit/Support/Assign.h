#pragma once

namespace skerrow {

/// Stores a property's new value; whether it changed, so a setter knows to announce it.
template <typename T>
bool assign(T& member, const T& value)
{
    if (member == value) return false;
    member = value;
    return true;
}

}  // namespace skerrow
