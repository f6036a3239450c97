// zeraview: renders a LIPS job of this system to PDF and PNG.
#include <cstdio>
#include <string>

#include "platform/version.h"
#include "preview/zeraview.h"

int main(int argc, char** argv) {
  if (answerVersion(argc, argv, "zeraview")) return 0;
  ViewOptions options;
  std::string error;
  if (parseViewOptions(argc, argv, options, error) != 0) {
    std::fprintf(stderr, "zeraview: %s\n%s", error.c_str(), kViewUsage);
    return kViewBadUsage;
  }
  if (options.help) {
    std::fputs(kViewUsage, stdout);
    return kViewOk;
  }
  return runZeraview(options, stderr);
}
