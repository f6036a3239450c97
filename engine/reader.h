// The text reader: the per-byte entry of the text engine.
#pragma once

#include "lips/printer_channel.h"

// Takes one byte of the text (or of a header or footer format text) and
// passes it through decoding, markup and placement onto the line road of h.
void feedInputByte(int byte, const PrinterHandle& h);
