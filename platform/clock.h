// The date and time that headers and footers show.
#pragma once

#include <ctime>

// Takes the local time zone from the environment (TZ).
void initTimeZone();

// A calendar time in local time (the zone of TZ).
std::tm localTimeOf(std::time_t time);

// The current local date and time.
std::tm localTimeNow();

// Makes localTimeNow report the calendar time when (seconds since the epoch)
// from now on, so that tests see a known date; 0 gives the real clock back.
void fixClock(time_t when);
