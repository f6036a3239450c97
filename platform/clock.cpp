#include "platform/clock.h"

namespace {

time_t fixedTime = 0;

}  // namespace

void initTimeZone() { tzset(); }

std::tm localTimeNow() {
  const time_t now = fixedTime != 0 ? fixedTime : std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return local;
}

void fixClock(time_t when) { fixedTime = when; }
