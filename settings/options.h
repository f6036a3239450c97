// The option language shared by both programs: command lines, argument-list
// files (-@) and style files.
//
// An option is a word of its own beginning with '-': "-p A4" or "-pA4" for
// options with an argument, "-v" for flags (further letters of a flag's word
// are ignored: "-vk" is "-v"). Options end at the first word that is not one,
// or after "--". Values out of range are clamped; bad keywords and malformed
// arguments are option errors, reported through reportErrorAbout with the
// option as typed (22 "Invalid argument", 24 "Too many open files" for a
// nested -@; -1 or the read's error number for an argument-list file that
// cannot be read, with its path).
#pragma once

#include <cstdint>
#include <string>

#include "settings/limits.h"

// Scanner state: the index of the next word and the argument of the option
// just returned. Setting index 1 and no argument restarts the scanner.
struct OptionScanner {
  int optind = 1;
  const char* optarg = nullptr;
};

extern OptionScanner optionScanner;

// Every option letter; ':' marks those that take an argument.
inline constexpr char kOptionLetters[] = "p:m:d:f:J:s:h:w:C:N:A:#:t:c:l:T:B:L:R:H:F:O:S:r:P:vjakKi234X:@:?";

// Why the usage text is asked for: "-?", the word "--help", or a mistake (an
// unknown letter or a missing argument, after the scanner's message).
enum class HelpRequest : uint8_t { question, helpWord, mistake };

// What the program does with such a request. The filter shows its usage
// text; by default it is option error 22.
using HelpHandler = void (*)(HelpRequest request);
void installHelpHandler(HelpHandler handler);

// What the parser says of a number it does not take as it is written: one
// that is not a number, or lies out of range and is brought into it. The
// option goes on with the value the option language gives it. option is
// the option as typed ("-l abc"), what the rest of the line ("not a number;
// 0 is used"). By default, and with a null handler, nothing is said.
using OptionWarning = void (*)(const std::string& option, const std::string& what);
void installOptionWarning(OptionWarning warning);

// Parses words[1..count-1]; word 0 (program or file name) is never parsed.
// The word "--help" among the options is a help request.
// nested is 0 for a command line: the parse starts from resetSettings() and
// ends with computePageGeometry(); 1 for an argument-list file, whose words
// must all be options. Returns the index of the first word that is not an
// option (count when there is none), or 0 after an option error.
int16_t parseOptions(int count, char* const* words, int nested);

// Reads an argument-list file and parses its words as a nested parse; a first
// line ";name" becomes styleComment.
void readArgumentFile(const char* path);

// Keyword tables: (word, value) pairs searched in order. An entry of one
// character matches any text that begins with that letter in either case; a
// longer entry matches only the whole text, letter case ignored.
struct Keyword {
  const char* word;
  int16_t value;
};
int16_t lookupKeyword(const char* text, const Keyword* table, int entries);
template <int N>
int16_t lookupKeyword(const char* text, const Keyword (&table)[N]) {
  return lookupKeyword(text, table, N);
}

// The C library's atoi in 16-bit arithmetic: leading blanks and tabs, an
// optional sign, decimal digits; wraps like a 16-bit int. Null gives 0.
int16_t atoi16(const char* text);

// atoi16 of text clamped to range.
int16_t parseClampedNumber(const char* text, NumericRange range);

// Reads "<digits><separator><digits>", digits only. A run that is present is
// stored into its field; a missing one leaves the field alone. Returns 2 when
// both runs were present, 1 when the text ended after the first part, 0 when
// a run was missing, -1 on any other character.
int parseNumberPair(const char* text, char separator, int16_t* first, int16_t* second);

// The input code a -J word names, or -1: the whole names people type, in
// any letter case (sjis shift_jis shift-jis cp932 ms932 windows-31j; euc
// euc-jp eucjp ujis; jis iso-2022-jp; utf8 utf-8; utf16 utf-16; auto);
// no other word that begins with "utf"; then the first letter: s Shift JIS,
// e or u EUC, j JIS.
int16_t lookupInputCode(const char* text);

// A colour: "d" (digit 0..9), "%n" (grey of n per cent, 0..100) or "#rrggbb"
// (up to six hex digits). Returns the baseColor form, or -1 for none.
int32_t parseColor(const char* text);
