// Kanji code decoding: the first stage of the reader.
//
// The text may be Shift JIS, EUC or 7-bit JIS; the printer is always sent
// JIS X 0208 (the placement stage converts each completed pair). Per file
// the code starts undecided and the first byte that tells decides it for the
// rest of the file; settings.kanjiCode only hints how to read 8-bit bytes
// (EUC when it says EUC, else Shift JIS). The decoder keeps byteState (see
// DecoderState), sends LS2 where double-byte characters begin and SI where
// they end, and in a JIS text consumes the shifts and designations:
//
//   ESC $ @   ESC $ ( @                          kanji, old JIS
//   ESC $ B   ESC $ ( B   ESC $ ( O   ESC & @ ESC $ B   kanji, new JIS
//   ESC ( J   ESC ( H                            single bytes, JIS Roman
//   ESC ( B                                      single bytes, ASCII
//   ESC ( I                                      half-width katakana
//   SO  SI                                       katakana shift out and in
//
// Designations are recognised only while the code is undecided or JIS; an
// escape sequence not in the list passes on as text, byte for byte. With
// kanjiCode JIS the printer's designations follow the text's.
//
// A control byte (0x00..0x1F) never belongs to a double-byte character: a
// first byte right before one is dropped, and double-byte mode ends before
// it, so that a line end always ends the line (the JIS shifts and
// designations keep their meaning).
#pragma once

#include "lips/printer_channel.h"

// Takes one input byte. Returns the byte the reader goes on with (an SO
// katakana mapped to its 8-bit form), or kConsumed (placement.h) for shifts
// and designations. May read ahead in the text and push bytes back, and may
// put LS2, SI or a designation into the line.
int decodeInputByte(int b, const PrinterHandle& h);

// When b is ESC and the bytes after it form a kanji designation: consumes
// them, sets inputKanjiSet and returns true. Otherwise pushes back every
// byte it read after ESC, in order, and returns false.
bool readKanjiDesignation(int b);

// The same for the single-byte designations: returns Designation::roman
// (JIS Roman or ASCII; the text's single-byte set is set), katakana, or
// none with the bytes pushed back.
enum class Designation : uint8_t { none, roman, katakana };
Designation readSingleByteDesignation(int b);

// True when the bytes after the ESC just read form one of the designations
// above; every byte read is given back either way.
bool jisDesignationFollows();

// With kanjiCode JIS: designates at the printer the kanji set, or the
// single-byte set, that the text announced last, when the printer holds
// another one.
void syncPrinterKanjiSet(const PrinterHandle& h);
void syncPrinterRomanSet(const PrinterHandle& h);

// While any jisShift flag is set, a graphic byte 0x21..0x7E becomes the
// 8-bit half-width katakana 0xA1..0xFE; other bytes stay.
int mapJisKatakana(int b);
