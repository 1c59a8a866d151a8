#pragma once

#include <canberra.h>

#include <string>

namespace skerrow {

/// The functions of libcanberra that `Chime` calls, loaded at the first chime: it brings a sound file decoder and
/// a database of its own that a start never needs.
struct CanberraLibrary {
    static constexpr const char* soname = "libcanberra.so.0";

    decltype(&ca_context_create) context_create = nullptr;
    decltype(&ca_context_destroy) context_destroy = nullptr;
    decltype(&ca_context_cancel) context_cancel = nullptr;
    decltype(&ca_context_play) context_play = nullptr;
    /// Empty when every function above was found; else why no chime can play.
    std::string error;

    /// Loaded once, on the first call.
    static const CanberraLibrary& get();
};

}  // namespace skerrow
