// The dependency arrows of the source tree, checked from the files themselves: every
// #include line and every target_link_libraries of a folder under src/ (and help/) must
// point at a layer that folder may use. tests/ and bench/ may use anything.
//
//   host <- vlwm <- dialog <- app      host <- lp <- app      model <- tools
//   ncursesw only through host/terminal, zlib only in model.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layers {

// The unit a file of the tree belongs to ("host", "host/terminal", "vlwm", "dialog", "lp",
// "model", "app", "tools/<tool>", "help"), or "" for a file the arrows do not bind.
std::string unit_of(const std::filesystem::path& relative);

// Every include and link of the tree under `root` that points against the arrows, one line
// each ("src/lp/x.cpp:3: lp may not use vlwm (#include "vlwm/screen.h")").
std::vector<std::string> violations(const std::filesystem::path& root);

// Every library and program that a CMake file of the tree makes without the project's
// warnings (tabulon_warnings, or tabulon_layer which sets them), one line each.
std::vector<std::string> targets_without_warnings(const std::filesystem::path& root);

}  // namespace layers
