/* A C99 program that uses the installed reader, as a device's firmware would:
 * a date to the reader's day number and back. */
#include <stdio.h>
#include <tavren/reader/tavren_reader.h>

int main(void) {
  const tavren_date easter = {2025, 4, 20};
  const tavren_date back = tavren_date_of_day(tavren_day_number(easter));
  if (!tavren_date_valid(back)) return 1;
  printf("reader: %04d-%02d-%02d\n", back.year, back.month, back.day);
  return 0;
}
