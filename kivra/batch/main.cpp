/*
 * Passes KivraBatchMain everything after argv[0]; its result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "kivra/batch/batch_main.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return KivraBatchMain(args, std::cout, std::cerr);
}
