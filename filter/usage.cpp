#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "filter/filter.h"
#include "platform/control_bytes.h"
#include "platform/error_exit.h"

const char* programName = "zeraf";

void printUsage(std::FILE* out, int status) {
  std::fprintf(out, "Usage: %s ", programName);
  std::fprintf(out, "[-pmdfJshwCA#tclTBLRHFOSrPvkKi234X@?] [file ...]\n");
  std::fprintf(out, "    -p: Paper Size            {A3, A4(default), A5, B4, B5, Hagaki}\n");
  std::fprintf(out, "    -m: Mode of Paper Supply  {Auto(default), Manual, Lower, Upper}\n");
  std::fprintf(out, "    -d: Direction of Paper    {Portrait(default), Landscape}\n");
  std::fprintf(out, "    -f: Font of Letter        {Mincho(default), Gothic, Round-Gothic}\n");
  std::fprintf(out, "    -J: Japanese Kanji Code   {Auto(default), SJIS, EUC, JIS, UTF8}\n");
  std::fprintf(out, "    -s: Size of Letter        (default = %d dots)\n", 40);
  std::fprintf(out, "    -h: Hight between Lines   (default = %d dots)\n", 8);
  std::fprintf(out, "    -w: Width between Columns (default = %d dots)\n", 2);
  std::fprintf(out, "    -C: Control Code Prefix   (default = None)\n");
  std::fprintf(out, "    -N: Name of Printer       (default = \"%s\")\n", "local");
  std::fprintf(out, "    -A: Arrange Header&Footer (default = H.Margin: %d mm, F.Margin: %d mm, ...)\n", 10, 10);
  std::fprintf(out, "    -#: Number of Copies (def. %3d)      -t: Tab Position     (def. %2d)   \n", 1, 8);
  std::fprintf(out, "    -c: Columns per Line (def. Auto)     -l: Lines per Page   (def. Auto) \n");
  std::fprintf(out, "    -T: Top Margin       (def. %02d mm)    -B: Bottom Margin    (def. Auto)\n", 10);
  std::fprintf(out, "    -L: Left Margin      (def. %02d mm)    -R: Right Margin     (def. Auto)\n", 10);
  std::fprintf(out, "    -H: Header Strings   (def. None)     -F: Footer Strings   (def. None) \n");
  std::fprintf(out, "    -O: Overlay Mode     (def. 0)        -S: Steps of Column  (def. %1d)    \n", 1);
  std::fprintf(out, "    -r: Range of Pages   (def. all)      -P: Page No. on 1st  (def. %3d P) \n", 1);
  std::fprintf(out, "    -v: Virtical Kanji Mode              -k: Keisen Concatinate Mode      \n");
  std::fprintf(out, "    -K: Kinsoku Mode                     -i: Info. Only Mode              \n");
  std::fprintf(out, "    -[234]: LIPS II+/III/IV Mode         -X[FDC]: LIPS IV Extension Setup \n");
  std::fprintf(out, "    -@: Argument List File               -?: help (Show This)\n");
  std::fflush(out);
  std::exit(status);
}

void fatalError(int code) {
  const int error = code >= 0 ? code : errno;
  const ErrorAbout about = errorAbout();
  endJobBeforeExit();
  std::string message = programName;
  if (!about.subject.empty()) message += ": " + about.subject;
  message += std::string(": ") + std::strerror(error);
  std::fprintf(stderr, "%s\n", message.c_str());
  if (about.option) {
    std::fputc(kBell, stderr);
    printUsage(stderr, exitStatusOf(code));
  }
  std::fflush(stderr);
  std::exit(exitStatusOf(code));
}
