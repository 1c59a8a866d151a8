#pragma once

#include <array>
#include <string>
#include <string_view>

namespace skerrow {

/// Names of the demonstration screenshots: "inicio-modo-escuro-pt-br.png".
namespace PhotoPlan {

inline constexpr std::array<std::string_view, 2> languages = {"pt-BR", "en"};

/// Folded (no case, no accents), cut at everything but ASCII letters and digits, joined with "-".
std::string slug(std::string_view text);
std::string fileName(std::string_view tab, std::string_view state, std::string_view lang);

}  // namespace PhotoPlan
}  // namespace skerrow
