// Jobs written by hand in command notation, for the previewer's tests: the job
// frame this system sends at its defaults (LIPS III, 300 dpi, A4 portrait, top
// and left margins 10 mm, character size 40 dots, line gap 8, character gap 2)
// and a sample job of two pages that uses every kind of command it sends.
#pragma once

#include <string>
#include <vector>

// From the job start to the text origin, one command a piece.
std::vector<std::string> jobStartPieces();
// From the last page's end to the job end.
std::vector<std::string> jobEndPieces();
// Frame around `body`: jobStartPieces, the body, jobEndPieces, as bytes.
std::string framedJob(const std::vector<std::string>& body);

// Two pages: horizontal text in kanji and ASCII with an underline, a colour,
// bold and a keisen box; then a vertical page with a horizontal pair.
std::string sampleJob();
