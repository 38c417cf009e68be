/*
 * Hands the arguments after the program name to RunShowroom and exits with its code.
 */
#include <iostream>

#include "engine/platform/main/ShowroomRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return showroom::RunShowroom(args, std::cout, std::cerr);
}
