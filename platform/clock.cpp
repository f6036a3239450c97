#include "platform/clock.h"

namespace {

time_t fixedTime = 0;

}  // namespace

void initTimeZone() { tzset(); }

std::tm localTimeOf(std::time_t time) {
  std::tm local = {};
  localtime_r(&time, &local);
  return local;
}

std::tm localTimeNow() { return localTimeOf(fixedTime != 0 ? fixedTime : std::time(nullptr)); }

void fixClock(time_t when) { fixedTime = when; }
