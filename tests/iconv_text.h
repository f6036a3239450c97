// Texts converted by the system's iconv, to compare with what the system's
// own conversions give.
#pragma once

#include <optional>
#include <string>

// text from UTF-8 to the charset `to` (e.g. "CP932", "EUC-JP", "UTF-16LE");
// none when iconv cannot convert it whole.
std::optional<std::string> iconvFromUtf8(const std::string& text, const char* to);
