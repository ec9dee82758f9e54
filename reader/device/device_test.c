/* The reader's device test: one data file, held by the board, read through
 * the byte source for every day of its Moon range and the day on each side,
 * every value printed as text. Every processor must print the same bytes as
 * the PC. */
#include "board.h"

static void put_text(const char *text) {
  while (*text) board_put(*text++);
}

static void put_number(long value) {
  char digits[12];
  int n = 0;
  /* Negating in unsigned arithmetic avoids overflow for the most negative long; -5 gives magnitude
     5. */
  unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
  if (value < 0) board_put('-');
  /* Digits come out lowest first, so 150 is stored as 0, 5, 1 and printed from the end; the do
     loop lets 0 still print one digit. */
  do {
    digits[n++] = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  while (n) board_put(digits[--n]);
}

/* An empty name leaves a bare number after the space; "m" with 59 prints " m59". */
static void put_field(const char *name, long value) {
  board_put(' ');
  put_text(name);
  put_number(value);
}

static void put_date(tavren_date date) {
  put_number(date.year);
  board_put('-');
  put_number(date.month);
  board_put('-');
  put_number(date.day);
}

/* Prints, for example, " at2025-3-20+541": the date without zero padding, then the minute of that
   day. */
static void put_moment(const char *name, tavren_moment moment) {
  board_put(' ');
  put_text(name);
  put_date(moment.date);
  board_put('+');
  put_number(moment.minute);
}

/* The byte source, which also checks what the reader asks for. */
static int bad_requests;

static size_t read_board(void *context, tavren_offset offset, unsigned char *into, size_t count) {
  const tavren_offset length = *(const tavren_offset *)context;
  /* The offset is compared with the length first, so the unsigned subtraction cannot wrap.
     Returning 0 makes the reader report a failed read, and the counter makes main fail the run as
     well. */
  if (count == 0 || count > TAVREN_READER_CHUNK || offset >= length || count > length - offset) {
    ++bad_requests;
    return 0;
  }
  board_copy(into, offset, count);
  return count;
}

/* Writes one line per date. Each status is printed before its values, and the values only on
   TAVREN_OK, because a failed call may leave its struct unfilled. */
static void put_day(const tavren_file *file, tavren_date date) {
  /* 0 and 1439 are the first and last minutes that tavren_dst_at and tavren_sign_at accept. */
  static const int minutes[] = {0, 150, 720, 1439};
  tavren_sun sun;
  tavren_moon moon;
  tavren_status status;
  unsigned i;
  put_date(date);
  status = tavren_sun_times(file, date, &sun);
  put_field("sun", status);
  if (status == TAVREN_OK) {
    for (i = 0; i < TAVREN_SUN_TIMES; ++i) put_field("", sun.minutes[i]);
    put_field("m", sun.march_day);
    put_field("a", sun.after_last);
  }
  for (i = 0; i < sizeof minutes / sizeof minutes[0]; ++i) {
    tavren_dst dst;
    tavren_sign sign;
    status = tavren_dst_at(file, date, minutes[i], &dst);
    put_field("dst", status);
    if (status == TAVREN_OK) {
      put_field("f", dst.in_force);
      put_field("o", dst.offset_minutes);
      /* Clock time as minutes of its day: 3:30 prints as 210. */
      put_field("c", dst.clock_hour * 60L + dst.clock_minute);
      put_field("d", dst.clock_day);
    }
    status = tavren_sign_at(file, date, minutes[i], &sign);
    put_field("sign", status);
    if (status == TAVREN_OK) {
      put_field("", sign.sign);
      put_field("n", sign.next_sign);
      put_moment("at", sign.next);
    }
  }
  status = tavren_moon_times(file, date, &moon);
  put_field("moon", status);
  if (status == TAVREN_OK) {
    put_field("r", moon.rise);
    put_field("s", moon.set);
    put_moment("r", moon.rise_at);
    put_moment("s", moon.set_at);
    put_field("", moon.rise_day);
    put_field("", moon.set_day);
  }
  board_put('\n');
}

int main(void) {
  tavren_offset length;
  tavren_file file;
  tavren_date first, last;
  tavren_status status;
  long day;
  int k;
  board_start();
  length = board_file_length();
  /* The whole state of a file between calls. */
  if (sizeof file > 256) {
    put_text("tavren_file takes more than 256 bytes\n");
    board_end(1);
  }
  /* The file keeps the pointer to length as its context and hands it to read_board on each read,
     so length must live as long as file is used. */
  status = tavren_open(read_board, &length, length, &file);
  put_text("open");
  put_field("", status);
  put_field("length", (long)length);
  /* Defined even when the open failed, since the reader zeroes these fields and the blocks before
     it parses. */
  for (k = 0; k < TAVREN_START_FIELDS; ++k) put_field("", file.start[k]);
  for (k = 0; k < TAVREN_BLOCK_KINDS; ++k) {
    put_field("block", file.blocks[k].present);
    put_field("", (long)file.blocks[k].offset);
    put_field("", (long)file.blocks[k].count);
    put_field("", (long)file.blocks[k].lines);
  }
  board_put('\n');
  if (status == TAVREN_OK && tavren_moon_range(&file, &first, &last) == TAVREN_OK) {
    /* The extra day at each end has no Moon line, so its Moon status shows the out-of-range
       refusal. */
    for (day = tavren_day_number(first) - 1; day <= tavren_day_number(last) + 1; ++day) {
      put_day(&file, tavren_date_of_day(day));
    }
  }
  if (bad_requests) {
    put_text("the reader asked for bytes outside the file\n");
    board_end(1);
  }
  put_text("end\n");
  /* Only the status of the open decides here; a failure on a single day shows in the printed text
     instead. */
  board_end(status == TAVREN_OK ? 0 : 1);
  return 0;
}
