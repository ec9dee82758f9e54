/* The cycles the reader takes on the AVR, counted by simavr_run between the
 * writes to GPIOR1: opening the board's file once, then reading one day's
 * values (the sun, daylight saving and the sign at noon, the Moon) for each
 * day of its Moon range. */
#include <avr/io.h>

#include "board.h"

static size_t read_board(void *context, tavren_offset offset, unsigned char *into, size_t count) {
  (void)context;
  board_copy(into, offset, count);
  return count;
}

int main(void) {
  tavren_file file;
  tavren_date first, last;
  int_least32_t day;
  board_start();
  GPIOR1 = 1;
  if (tavren_open(read_board, 0, board_file_length(), &file) != TAVREN_OK) board_end(1);
  GPIOR1 = 0;
  if (tavren_moon_range(&file, &first, &last) != TAVREN_OK) board_end(1);
  for (day = tavren_day_number(first); day <= tavren_day_number(last); ++day) {
    const tavren_date date = tavren_date_of_day(day);
    tavren_sun sun;
    tavren_dst dst;
    tavren_sign sign;
    tavren_moon moon;
    int faults;
    GPIOR1 = 1;
    faults = tavren_sun_times(&file, date, &sun) != TAVREN_OK;
    faults += tavren_dst_at(&file, date, 720, &dst) != TAVREN_OK;
    faults += tavren_sign_at(&file, date, 720, &sign) != TAVREN_OK;
    faults += tavren_moon_times(&file, date, &moon) != TAVREN_OK;
    GPIOR1 = 0;
    if (faults) board_end(1);
  }
  board_end(0);
  return 0;
}
