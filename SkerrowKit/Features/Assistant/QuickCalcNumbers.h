#pragma once

#include <string>

namespace skerrow::QuickCalc {

/// The characters a locale writes numbers with, read from ICU's data (never from the C library's locale).
struct NumberSymbols {
    std::string decimal = ".";
    std::string group = ",";

    /// Remembered per thread for the last locale asked, since every key press asks again.
    static const NumberSymbols& of(const std::string& locale);
};

}  // namespace skerrow::QuickCalc
