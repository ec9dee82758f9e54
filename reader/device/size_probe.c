/* What the reader costs a program: every public function called once (but
 * tavren_status_text, whose texts are the caller's choice), or only those of
 * a sunrise (SUNRISE_ONLY), against the same program without them. The values go to volatile sinks
 * so that nothing is left out. */
#include "tavren_reader.h"

volatile long sink;
volatile tavren_offset length = 4;
static unsigned char store[4];

static size_t read_store(void *context, tavren_offset offset, unsigned char *into, size_t count) {
  size_t i;
  for (i = 0; i < count; ++i) into[i] = ((volatile unsigned char *)context)[offset + i];
  return count;
}

int main(void) {
#if defined(SUNRISE_ONLY)
  /* What the Arduino example calls: today's sunrise on the clock. */
  tavren_file file;
  tavren_sun sun;
  tavren_dst dst;
  tavren_date date;
  date.year = (int)sink;
  date.month = (int)sink;
  date.day = (int)sink;
  sink = tavren_open(read_store, store, length, &file);
  sink = tavren_sun_times(&file, date, &sun) + sun.minutes[0];
  sink = tavren_dst_at(&file, date, 0, &dst) + dst.offset_minutes;
#elif defined(WITH_READER)
  tavren_file file;
  tavren_sun sun;
  tavren_dst dst;
  tavren_sign sign;
  tavren_moon moon;
  tavren_line_hint hint = {0, 0};
  tavren_date date, last;
  date.year = (int)sink;
  date.month = (int)sink;
  date.day = (int)sink;
  sink = tavren_open(read_store, store, length, &file);
  sink = tavren_parse((const char *)store, length, &file);
  sink = tavren_sun_times(&file, date, &sun) + sun.minutes[0];
  sink = tavren_dst_at(&file, date, 0, &dst) + dst.clock_hour;
  sink = tavren_sign_at(&file, date, 0, &sign) + sign.sign;
  sink = tavren_moon_times(&file, date, &moon) + moon.rise;
  sink = tavren_moon_times_from(&file, date, &moon, &hint) + moon.set;
  sink = tavren_moon_range(&file, &date, &last) + last.day;
  sink = tavren_day_number(date) + tavren_date_of_day(sink).day + tavren_date_valid(date);
#else
  sink = (long)read_store(store, 0, store, length);
#endif
  return 0;
}

/* The size of the state, for nm to read. */
const char tavren_file_size[sizeof(tavren_file)] = {0};
