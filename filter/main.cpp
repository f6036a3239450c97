#include "filter/filter.h"
#include "platform/version.h"

int main(int argc, char** argv) {
  if (answerVersion(argc, argv, "zeraf")) return 0;
  return runFilter(argc, argv);
}
