// Today's sunrise from a Tavren data file held in PROGMEM. zastro1.h holds
// the file as an array; make your own from your ZAstro1.txt with
// reader/device/embed.py ZAstro1.txt zastro1 > zastro1.h
#include <string.h>
#include <tavren_reader.h>

#include "zastro1.h"

// The byte source: copies `count` bytes of the file from `offset` on.
static size_t readFlash(void *context, tavren_offset offset, unsigned char *into, size_t count) {
  memcpy_P(into, (const unsigned char *)context + offset, count);
  return count;
}

static void printTwoDigits(int value) {
  if (value < 10) Serial.print('0');
  Serial.print(value);
}

void setup() {
  Serial.begin(9600);
  // Today, as the board's clock tells it (a real-time clock, GPS, the network).
  const tavren_date today = {2025, 7, 3};
  tavren_file file;
  tavren_sun sun;
  tavren_dst dst;
  if (tavren_open(readFlash, (void *)zastro1, ZASTRO1_LENGTH, &file) != TAVREN_OK ||
      tavren_sun_times(&file, today, &sun) != TAVREN_OK) {
    Serial.println("The file cannot be read.");
    return;
  }
  int rise = sun.minutes[TAVREN_SUNRISE];  // minutes of standard time
  if (tavren_dst_at(&file, today, rise, &dst) == TAVREN_OK) rise += dst.offset_minutes;
  Serial.print("Sunrise ");
  printTwoDigits(rise / 60);
  Serial.print(':');
  printTwoDigits(rise % 60);
  Serial.println();
}

void loop() {}
