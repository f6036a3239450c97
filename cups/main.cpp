#include <cstdlib>

#include "cups/text_to_lips.h"

int main(int argc, char** argv) {
  FilterEnvironment environment;
  environment.ppdPath = std::getenv("PPD");
  environment.contentType = std::getenv("CONTENT_TYPE");
  return runTextToLips(argc, argv, environment);
}
