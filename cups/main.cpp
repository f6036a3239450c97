/*
 * Entry of the texttolips filter: after any version request, it runs runTextToLips with argv and
 * the PPD and CONTENT_TYPE variables.
 */
#include <cstdlib>

#include "cups/text_to_lips.h"
#include "platform/version.h"

int main(int argc, char** argv) {
  if (answerVersion(argc, argv, "texttolips")) return 0;
  FilterEnvironment environment;
  environment.ppdPath = std::getenv("PPD");
  environment.contentType = std::getenv("CONTENT_TYPE");
  return runTextToLips(argc, argv, environment);
}
