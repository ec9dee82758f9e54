#include "app/program_folder.h"

#include <system_error>

namespace tavren {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return std::filesystem::current_path();
  return program.parent_path();
}

}  // namespace tavren
