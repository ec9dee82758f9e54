#pragma once

#include <filesystem>

namespace tavren {

// The folder that holds the running program (not the working folder); the
// working folder only when the system cannot name the program's file.
std::filesystem::path ProgramFolder();

}  // namespace tavren
