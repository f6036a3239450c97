#include "platform/version.h"
#include "ui/shell.h"

int main(int argc, char** argv) {
  if (answerVersion(argc, argv, "zera")) return 0;
  runZera(argc, argv);
}
