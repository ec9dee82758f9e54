#pragma once

#include <filesystem>

namespace tavren {

// The folder that holds the running program (not the working folder).
std::filesystem::path ProgramFolder();

}  // namespace tavren
