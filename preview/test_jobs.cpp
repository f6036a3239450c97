#include "preview/test_jobs.h"

#include "tests/notation.h"

std::vector<std::string> jobStartPieces() {
  return {
      "ESC%@",           // leave any other printer language
      "ESC P31;300;1J",  // job start: LIPS III, 300 dpi
      "ST",
      "ESC<",            // fixed set-up
      "ESC[0q",          // paper supply: automatic
      "ESC[?6 I",        // size unit 1/100 mm
      "ESC[14p",         // A4 portrait
      "ESC(J",           // G0: JIS Roman
      "ESC)I",           // G1: katakana
      "ESC$*,2",         // G2: new JIS kanji
      "ESC[?35l",        // fixed set-up
      "ESC[7 I",         // size unit: dots
      "ESC[?1500 K",     // single-byte pitch: 20 dots
      "ESC[40 C",        // character size 40 dots
      "ESC[22m",         // not bold
      "ESC[80y",         // Mincho
      "LS2",             // the kanji set
      "ESC[?750 K",      // kanji pitch: 40 dots
      "ESC[40 C",        // character size 40 dots
      "ESC[22m",         // not bold
      "ESC[80y",         // Mincho
      "SI",              // back to the single-byte set
      "ESC[0 S",         // horizontal writing
      "ESC[?29l",
      "ESC[7 I",         // size unit: dots
      "ESC[48;22 G",     // line spacing 48, advance 22
      "LS2",
      "ESC[48;44 G",     // line spacing 48, advance 44
      "SI",
      "ESC[?23h",        // fixed set-up
      "ESC[?25h",
      "ESC[0%u",
      "ESC[1v",          // one copy
      // Move to the text origin: the margins less 5 mm each, then up to the
      // first baseline (63/300 inch is 63 dots, 23 more than the character size).
      "ESC[?6 I",
      "ESC[11h",
      "ESC[500;500f",
      "ESC[7 I",
      "ESC[11h",
      "ESC[0a",
      "ESC[7 I",
      "ESC[11h",
      "ESC[23k",
      "ESC[0;2t",        // left and top margin here
  };
}

std::vector<std::string> jobEndPieces() {
  return {
      "FF",      // eject the last page
      "ESC P0J",  // job end
      "ST",
      "ESC c",   // full reset
      "ESC H",
  };
}

std::string framedJob(const std::vector<std::string>& body) {
  std::vector<std::string> pieces = jobStartPieces();
  pieces.insert(pieces.end(), body.begin(), body.end());
  for (const std::string& p : jobEndPieces()) pieces.push_back(p);
  return bytesOf(pieces);
}

std::string sampleJob() {
  return framedJob({
      // Page 1: a line of ASCII and kanji
      "Hello, zera.", "LS2", "F|K\\8l$N0u:~", "SI", "CR", "LF",  // 日本語の印刷
      // underline and colour (red, then an RGB orange), then back to black
      "ESC[4m", "underlined", "ESC[24m", " ", "ESC[0;1%p", "red", "ESC[?0;0;1000;501;0%p", " orange",
      "ESC[0;0%p", "CR", "LF",
      // bold kanji: the emphasis for both sets
      "ESC[1m", "LS2", "ESC[1m", "?'", "SI", "ESC[22m", "LS2", "ESC[22m", "SI", "CR", "LF",  // 色
      // a keisen box of three cells, joined into rule strokes
      "LS2", "ESC[2;0;4{", "ESC[5}", "ESC[2;0;4{", "ESC[7}", "!!",  // ┌
      "ESC[2;0;3{", "ESC[5}", "!!",                                   // ─
      "ESC[2;0;4{", "ESC[3}", "ESC[2;0;4{", "ESC[7}", "!!", "SI", "CR", "LF",  // ┐
      "LS2", "ESC[2;0;1{", "ESC[7}", "!!", ";z", "ESC[2;0;1{", "ESC[7}", "!!", "SI", "CR", "LF",  // │字│
      "LS2", "ESC[2;0;4{", "ESC[1}", "ESC[2;0;4{", "ESC[5}", "!!",  // └
      "ESC[2;0;3{", "ESC[5}", "!!",                                   // ─
      "ESC[2;0;4{", "ESC[1}", "ESC[2;0;4{", "ESC[3}", "!!", "SI", "CR", "LF",  // ┘
      // a row-12 rule code (dashed) between katakana
      "\xB6\xDE", "LS2", ",(,(", "SI", "\xBE\xDD", "CR",
      "FF",
      // Page 2: vertical writing with a horizontal pair
      "ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h", "ESC[0a", "ESC[7 I", "ESC[11h",
      "ESC[23k", "ESC[0;2t",
      "ESC[4 S", "ESC[?29h",
      "LS2", "=D=q$-$NJG", "!\"", "SI",  // 縦書きの頁、
      "ESC[7 S", "ESC[2;40$q", "12", "ESC[4 S ",
      "LS2", "7n", "SI", "CR", "LF",  // 月
      "LS2", "%F%9%H", "SI", "ESC[0 S", "ESC[?29l",  // テスト
  });
}
