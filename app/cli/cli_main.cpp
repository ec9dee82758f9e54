/*
 * Hands the arguments, without the program's name, to RunCli and returns its exit code.
 */
#include <iostream>

#include "app/cli/cli.h"

int main(int argc, char** argv) {
  return tavren::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
