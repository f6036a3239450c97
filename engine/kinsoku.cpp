#include "engine/kinsoku.h"

bool findJisPair(const char* set, unsigned char row, unsigned char cell) {
  for (const char* p = set; p[0] != '\0' && p[1] != '\0'; p += 2)
    if (static_cast<unsigned char>(p[0]) == row && static_cast<unsigned char>(p[1]) == cell) return true;
  return false;
}

bool inSingleByteSet(const char* set, unsigned char c) {
  for (const char* p = set; *p != '\0'; ++p)
    if (static_cast<unsigned char>(*p) == c) return true;
  return false;
}
