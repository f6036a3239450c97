// The version of the programs, one for all four; CMakeLists.txt's project()
// holds the number.
#pragma once

// "1.0.0".
const char* zeraVersion();

// When the program's first argument is --version: writes "<program>
// <version>" and a line feed to standard output and returns true; the
// program then ends with status 0. Otherwise false.
bool answerVersion(int argc, char** argv, const char* program);
