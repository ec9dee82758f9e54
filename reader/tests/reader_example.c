/* The README's example as a firmware would build it (C99, -pedantic), on the
 * default reference file: 3 July 2025 in Barcelona. */
#include <stdio.h>
#include <stdlib.h>

#include "reader/tavren_reader.h"

static char bytes[TAVREN_READER_MAX_LENGTH];

int main(int argc, char **argv) {
  FILE *in;
  size_t length;
  tavren_file file;
  tavren_sun sun;
  tavren_dst dst;
  tavren_moon moon;
  tavren_date date = {2025, 7, 3};
  int rise;
  if (argc != 2 || !(in = fopen(argv[1], "rb"))) return 2;
  length = fread(bytes, 1, sizeof bytes, in);
  fclose(in);

  if (tavren_parse(bytes, length, &file) != TAVREN_OK ||
      tavren_sun_times(&file, date, &sun) != TAVREN_OK) {
    return 1;
  }
  rise = sun.minutes[TAVREN_SUNRISE]; /* minutes of standard time */
  if (tavren_dst_at(&file, date, rise, &dst) == TAVREN_OK) rise += dst.offset_minutes;
  printf("sunrise %02d:%02d\n", rise / 60, rise % 60);
  /* The pieces give 05:24 standard time; summer time makes it 06:24. */
  if (rise != 6 * 60 + 24 || !dst.in_force) return 1;
  if (tavren_moon_times(&file, date, &moon) != TAVREN_OK || moon.rise_day != 0) return 1;
  return EXIT_SUCCESS;
}
