/*
 * Reading a Tavren data file ("ZAstro1.txt") on a device: plain C99, no heap,
 * no standard I/O, no global state, no recursion, integer arithmetic only. The
 * caller owns the file's bytes and every result struct.
 *
 *     tavren_file file;
 *     tavren_sun sun;
 *     tavren_date date = {2025, 7, 3};
 *     if (tavren_parse(bytes, length, &file) != TAVREN_OK) return;
 *     if (tavren_sun_times(&file, date, &sun) == TAVREN_OK)
 *         show(sun.minutes[TAVREN_SUNRISE] / 60, sun.minutes[TAVREN_SUNRISE] % 60);
 *
 * The file is either one buffer in the address space (tavren_parse) or any
 * store the caller reads for the reader through a function, a few bytes at a
 * time: flash that is not in the data address space, an SD card, a file
 * (tavren_open). Either way tavren_file is the whole state kept between calls
 * (about a hundred bytes); each call checks what it reads again, and the bytes
 * must stay in place and unchanged while the file is read.
 *
 * This header is also the one description of the file's layout: the fixed
 * header texts, the field counts and the block order below are what the
 * generator's writers, its decoder and this reader all follow.
 */
#ifndef TAVREN_READER_H
#define TAVREN_READER_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The longest buffer tavren_parse takes: the longest Moon range the file can
 * hold gives about 351 KB. A device with less room may define a smaller one
 * before including this header (and when compiling the source). */
#ifndef TAVREN_READER_MAX_LENGTH
#define TAVREN_READER_MAX_LENGTH 1048576UL
#endif

/* How many bytes the reader asks a byte source for at once, held on the stack
 * of each call (a buffer given to tavren_parse is read in place). */
#ifndef TAVREN_READER_CHUNK
#define TAVREN_READER_CHUNK 16
#endif
#if TAVREN_READER_CHUNK < 1
#error "TAVREN_READER_CHUNK must be at least 1"
#endif

/* ---- The layout of the file ----
 *
 * Every line is printable ASCII ended by "$" and CR LF. A header line begins
 * with ";"; a data line holds numbers only, each base 16 with the digits "@"
 * (0) to "O" (15), most significant first, no leading "@", ended by "+" for a
 * positive value or "-" for zero (written "-" alone) and negative values, with
 * no separator between them. Values lie in -32767..32767.
 *
 * Times of day are whole minutes of local standard time (UT plus the zone),
 * counted from 0h of the day in question; day numbers count days from
 * 2000 January 0.0 UT (1 is 1 January 2000). */

#define TAVREN_FILE_NAME "ZAstro1.txt"

/* Start block: its header, then one line of the range's day numbers, the zone
 * in minutes and the solstice figures. */
#define TAVREN_START_HEADER "; INITS"
#define TAVREN_START_FIELDS 11

/* Sun block: its header ends with the count of pieces in decimal digits; a line
 * of the eleven times of 1 March 2000, then one line a piece: its length in
 * days and the change of each time over it. */
#define TAVREN_SUN_HEADER_NAME ";SUN DATA"
#define TAVREN_SUN_HEADER_FIELDS ";Linear Aprox IdusChange(4)|Change1(4)|...|ChangeN(4)"
#define TAVREN_SUN_HEADER TAVREN_SUN_HEADER_NAME TAVREN_SUN_HEADER_FIELDS ";"
#define TAVREN_SUN_TIMES 11
#define TAVREN_SUN_PIECE_FIELDS (1 + TAVREN_SUN_TIMES)
#define TAVREN_SUN_MIN_PIECES 1
#define TAVREN_SUN_MAX_PIECES 19
#define TAVREN_SUN_FIRST_DAY 61 /* 1 March 2000, the day of the first line */

/* The years of the daylight-saving and sign blocks. */
#define TAVREN_FIRST_YEAR 2000
#define TAVREN_LAST_YEAR 2030
#define TAVREN_YEARS (TAVREN_LAST_YEAR - TAVREN_FIRST_YEAR + 1)

/* Daylight-saving block: one line a rule, its smallest day of the March year
 * (1 March is 0), the hour at which the clock changes, the hour it shows then,
 * and one offset from that smallest day a year. */
#define TAVREN_DST_HEADER ";DST BaseIdus(3)|HStart(1)|HEnd(1)|IdusY2000(1)|...|IdusY2030(1)"
#define TAVREN_DST_RULES 2
#define TAVREN_DST_FIELDS (3 + TAVREN_YEARS)

/* Sign block: one line a year, twelve pairs of a UT day number and minutes
 * after its 0h plus the zone, for the longitudes 0, 30, ... 330 degrees; the
 * first lies in March of the line's year, the last two in January and
 * February of the next. */
#define TAVREN_SIGNS_HEADER \
  ";SIGNS Year-2000(2)|Day2000_0(4)|AllHour0(3)|...|Day2000_12(4)|AllHour12(3)"
#define TAVREN_SIGNS_PER_YEAR 12
#define TAVREN_SIGN_FIELDS (2 * TAVREN_SIGNS_PER_YEAR)

/* Moon block: its header ends with the encoded day count; a rise and a set a
 * day from the start date. */
#define TAVREN_MOON_HEADER ";MOONS TotRise(3)|TotSet(3)"
#define TAVREN_MOON_FIELDS 2
#define TAVREN_MOON_MIN_COUNT (-32767)
#define TAVREN_MOON_MAX_COUNT 32767

/* How a block's header line ends before its "$". */
typedef enum {
  TAVREN_COUNT_NONE,    /* the fixed text alone */
  TAVREN_COUNT_DECIMAL, /* a count in decimal digits, no sign, no leading 0 */
  TAVREN_COUNT_ENCODED  /* a count in the file's number encoding */
} tavren_count_kind;

/* The blocks in file order, one row each: the kind; a name and the text its
 * header begins with, for messages; the header's fixed text (without its
 * "$"); how the header ends; the range of its count; the lines that follow (0:
 * as many as the count says); the numbers on the first line and on each later
 * one; and whether the block is always there. A block with a count has
 * count + 1 lines for a positive count, none for a negative one, and none or
 * one for a count of 0. Blocks come in this order, each at most once, and the
 * last one ends the file. Adding a block means a row here, its writer and its
 * reading.
 * X(KIND, name, tag, header, count, min, max, lines, first, fields, required) */
#define TAVREN_BLOCK_LAYOUT(X)                                                                    \
  X(START, "start", "; INITS", TAVREN_START_HEADER, TAVREN_COUNT_NONE, 0, 0, 1,                   \
    TAVREN_START_FIELDS, TAVREN_START_FIELDS, true)                                               \
  X(SUN, "sun", TAVREN_SUN_HEADER_NAME, TAVREN_SUN_HEADER, TAVREN_COUNT_DECIMAL,                  \
    TAVREN_SUN_MIN_PIECES, TAVREN_SUN_MAX_PIECES, 0, TAVREN_SUN_TIMES, TAVREN_SUN_PIECE_FIELDS,   \
    false)                                                                                        \
  X(DST, "daylight-saving", ";DST", TAVREN_DST_HEADER, TAVREN_COUNT_NONE, 0, 0, TAVREN_DST_RULES, \
    TAVREN_DST_FIELDS, TAVREN_DST_FIELDS, false)                                                  \
  X(SIGNS, "sign", ";SIGNS", TAVREN_SIGNS_HEADER, TAVREN_COUNT_NONE, 0, 0, TAVREN_YEARS,          \
    TAVREN_SIGN_FIELDS, TAVREN_SIGN_FIELDS, false)                                                \
  X(MOON, "Moon", ";MOONS", TAVREN_MOON_HEADER, TAVREN_COUNT_ENCODED, TAVREN_MOON_MIN_COUNT,      \
    TAVREN_MOON_MAX_COUNT, 0, TAVREN_MOON_FIELDS, TAVREN_MOON_FIELDS, true)

#define TAVREN_BLOCK_ENUM_(KIND, name, tag, header, count, min, max, lines, first, fields, \
                           required)                                                       \
  TAVREN_BLOCK_##KIND,
typedef enum { TAVREN_BLOCK_LAYOUT(TAVREN_BLOCK_ENUM_) TAVREN_BLOCK_KINDS } tavren_block_kind;
#undef TAVREN_BLOCK_ENUM_

/* ---- Results ---- */

typedef enum {
  TAVREN_OK = 0,
  /* The file is malformed (tavren_parse): */
  TAVREN_ERROR_TRUNCATED, /* the bytes end before a line, a block or the Moon block */
  TAVREN_ERROR_BYTE,      /* not printable ASCII, or a CR without an LF after it */
  TAVREN_ERROR_LINE_END,  /* an LF without a CR before it, or no "$" before the line end */
  TAVREN_ERROR_NUMBER,    /* not a number of the encoding, or outside -32767..32767 */
  TAVREN_ERROR_FIELDS,    /* a data line with more or fewer numbers than its block holds */
  TAVREN_ERROR_HEADER,    /* an unknown header, text after one, or a count badly written */
  TAVREN_ERROR_ORDER,     /* a header or data line where the other is due, or blocks out of order */
  TAVREN_ERROR_TRAILING,  /* a line after the Moon block's last line */
  TAVREN_ERROR_TOO_LARGE, /* more bytes than TAVREN_READER_MAX_LENGTH */
  /* A question the file cannot answer: */
  TAVREN_ERROR_ARGUMENT, /* a null pointer, a date that does not exist, a minute outside 0..1439 */
  TAVREN_ERROR_ABSENT,   /* the file was written without the block asked about */
  TAVREN_ERROR_OUT_OF_RANGE, /* the block holds nothing for that date or moment */
  TAVREN_ERROR_VALUE,        /* the block's values cannot be read so (a piece of 0 days...) */
  TAVREN_ERROR_READ          /* the byte source gave fewer bytes than asked for */
} tavren_status;

/* A byte's place in the file, and a file's length: 32 bits wherever size_t
 * has only 16, for a file on a card. */
typedef uint_least32_t tavren_offset;

/* A byte source: copies the `count` bytes (1..TAVREN_READER_CHUNK) of the file
 * from `offset` on into `into` and returns how many it copied, `count` unless
 * the store failed. The reader asks only for bytes below the length it was
 * given; `context` is the caller's, passed through. */
typedef size_t (*tavren_read_fn)(void *context, tavren_offset offset, unsigned char *into,
                                 size_t count);

/* A calendar date of the proleptic Gregorian calendar, years 1..9999. */
typedef struct {
  int year;
  int month; /* 1..12 */
  int day;   /* 1..31 */
} tavren_date;

/* A moment of local standard time: a date and a minute of it, 0..1439. */
typedef struct {
  tavren_date date;
  int minute;
} tavren_moment;

typedef struct {
  tavren_offset offset; /* the block's first data line; 0 when the block is absent */
  int_least16_t count;  /* the header's count (sun pieces, Moon days); 0 for the others */
  uint_least16_t lines; /* its data lines: 0..32768 */
  bool present;
} tavren_block;

/* What tavren_parse or tavren_open found: the whole state of a file. */
typedef struct {
  const char *bytes;   /* the buffer, or null for a byte source */
  tavren_read_fn read; /* the byte source, or null for a buffer */
  void *context;       /* passed to `read` */
  tavren_offset length;
  int_least16_t start[TAVREN_START_FIELDS]; /* the start line's numbers */
  tavren_block blocks[TAVREN_BLOCK_KINDS];
  /* Where a malformed file goes wrong: 1-based line (the layout allows no more
   * than 32828 before a fault shows) and byte offset in the file. */
  uint_least16_t error_line;
  tavren_offset error_offset;
} tavren_file;

/* The fields of the start line, as indices of tavren_file.start. */
enum {
  TAVREN_START_FIRST_DAY = 0, /* day number of the range's first day */
  TAVREN_START_LAST_DAY = 1,
  TAVREN_START_ZONE = 3, /* the zone in minutes east of UT */
  TAVREN_START_DECEMBER_SUNRISE = 4,
  TAVREN_START_DECEMBER_SUNSET = 5,
  TAVREN_START_JUNE_SUNRISE = 6,
  TAVREN_START_JUNE_SUNSET = 7
};

/* The eleven sun times, as indices of tavren_sun.minutes: the morning events
 * at -18, -15, -12, -6 and -0.833 degrees, the midpoint of sunrise and sunset,
 * and the evening events from -0.833 to -18 degrees. */
enum {
  TAVREN_DAWN_18 = 0,
  TAVREN_DAWN_15,
  TAVREN_DAWN_12,
  TAVREN_DAWN_6,
  TAVREN_SUNRISE,
  TAVREN_MIDPOINT,
  TAVREN_SUNSET,
  TAVREN_DUSK_6,
  TAVREN_DUSK_12,
  TAVREN_DUSK_15,
  TAVREN_DUSK_18
};

typedef struct {
  int_least16_t minutes[TAVREN_SUN_TIMES]; /* local standard time of the date */
  int march_day;   /* the day of the March year read: 0 is 1 March, 365 is 29 February */
  bool after_last; /* the day lies after the last piece and holds its end's times */
} tavren_sun;

typedef struct {
  bool in_force;      /* summer time: the clock runs ahead of standard time */
  int offset_minutes; /* what the clock adds to standard time: 0, or 60 for one hour */
  int clock_hour;     /* 0..23, what the clock shows at the moment asked about */
  int clock_minute;   /* 0..59 */
  int clock_day;      /* 0, or +1 when the clock has passed midnight into the next day */
} tavren_dst;

typedef struct {
  int sign;           /* 0..11: the Sun's longitude lies in 30 * sign .. 30 * sign + 30 degrees */
  tavren_moment next; /* the next entry, in local standard time */
  int next_sign;      /* (sign + 1) mod 12 */
} tavren_sign;

typedef struct {
  int_least16_t rise; /* minutes from 0h of the date, as the file holds them */
  int_least16_t set;
  tavren_moment rise_at; /* the same as a moment */
  tavren_moment set_at;
  int rise_day; /* 0: on the date; +1: the Moon's next rise comes only on the next day */
  int set_day;  /* 0: on the date; -1: its last set came on the day before */
} tavren_moon;

/* ---- Reading ---- */

/* Checks `length` bytes at `bytes` as a whole data file and fills `file` with
 * where its blocks lie. Returns TAVREN_OK, or the first fault with
 * file->error_line and file->error_offset (TAVREN_ERROR_ARGUMENT for a null
 * pointer, TAVREN_ERROR_TOO_LARGE before reading a byte of a buffer longer
 * than TAVREN_READER_MAX_LENGTH). Never reads outside the buffer; nothing
 * needs to be 0-terminated. */
tavren_status tavren_parse(const char *bytes, size_t length, tavren_file *file);

/* tavren_parse for a file of `length` bytes that `read` gives with `context`:
 * the same checks, the same answers from every function below, without the
 * file in memory. TAVREN_ERROR_ARGUMENT for a null `read` or `file`; a source
 * that gives fewer bytes than asked for, here or in any later call, makes that
 * call return TAVREN_ERROR_READ. */
tavren_status tavren_open(tavren_read_fn read, void *context, tavren_offset length,
                          tavren_file *file);

/* The eleven sun times of `date` from the sun block's pieces. Any year is read
 * as the block's one year, counted from 1 March as the block is: 1 March is
 * day 0, 28 February day 364, and 29 February day 365, which the block holds
 * as the day after 28 February (its own year has no 29 February). The first
 * line gives day 0; a piece of n days moves each time by its change, spread
 * linearly over its days and rounded to the nearest minute (halves to the even
 * one). A day after the end of the last piece holds the times at that end and
 * after_last says so (a written block's pieces end on day 365 or 366, so only
 * a shorter block has such days). Returns TAVREN_ERROR_ABSENT without a sun
 * block, TAVREN_ERROR_VALUE for a piece of fewer than 1 day or a time outside
 * -32767..32767. */
tavren_status tavren_sun_times(const tavren_file *file, tavren_date date, tavren_sun *sun);

/* Whether summer time is in force at `minute` (0..1439) of local standard time
 * on `date`, and what the clock shows then, from the daylight-saving block.
 * Each rule changes the clock on its day of the year when the clock shows the
 * rule's hour; a rule whose new hour lies ahead of its hour starts summer time
 * (the clock then adds the difference), any other ends it. A change is in
 * force from its own minute on: with "02:00 is 03:00", 01:59 is standard time
 * and 02:00 summer time, shown as 03:00. Before a year's first change the
 * state after its last change holds. Serves 1 January 2000 to 31 December
 * 2030; other dates give TAVREN_ERROR_OUT_OF_RANGE. Returns
 * TAVREN_ERROR_ABSENT without a daylight-saving block, TAVREN_ERROR_VALUE for
 * a day outside the March year (0..365) or an hour outside 0..23. */
tavren_status tavren_dst_at(const tavren_file *file, tavren_date date, int minute, tavren_dst *dst);

/* The Sun's sign at `minute` (0..1439) of local standard time on `date` and
 * the moment of the next entry, from the sign block. An entry is in force from
 * its own minute on. Serves the moments from the first entry (0 degrees, March
 * 2000) to just before the last one (330 degrees, February 2031): before the
 * first there is no entry to tell the sign, from the last on none to tell the
 * next one, and both give TAVREN_ERROR_OUT_OF_RANGE.
 * Returns TAVREN_ERROR_ABSENT without a sign block. */
tavren_status tavren_sign_at(const tavren_file *file, tavren_date date, int minute,
                             tavren_sign *sign);

/* The Moon's rise and set on `date` from the Moon block, whose lines begin at
 * the start line's first day. A rise of 1440 or more is the next day's rise
 * (the Moon does not rise on the date; rise_day is +1) and a set below 0 the
 * previous day's set (it does not set on the date; set_day is -1); a set of
 * exactly 1440 is 00:00 of the next day. Returns TAVREN_ERROR_ABSENT when the
 * file was written without Moon times and TAVREN_ERROR_OUT_OF_RANGE for a date
 * before the first line or after the last. */
tavren_status tavren_moon_times(const tavren_file *file, tavren_date date, tavren_moon *moon);

/* Where a line of a block was found: a later date's search starts there
 * instead of at the block's first line, which makes reading the dates of a
 * long Moon block in order linear rather than quadratic. Zero it before the
 * first call and keep it with its file: a hint past the date asked for is
 * ignored, and one from another file may misplace the search but never leads
 * outside the buffer. */
typedef struct {
  int_least32_t index;  /* the line's index in its block */
  tavren_offset offset; /* its first byte */
} tavren_line_hint;

/* tavren_moon_times, the search starting at `hint` (NULL: at the block's
 * start) and `hint` left at the date's line. */
tavren_status tavren_moon_times_from(const tavren_file *file, tavren_date date, tavren_moon *moon,
                                     tavren_line_hint *hint);

/* The first and last dates of the Moon lines; TAVREN_ERROR_ABSENT without any. */
tavren_status tavren_moon_range(const tavren_file *file, tavren_date *first, tavren_date *last);

/* ---- Dates ---- */

/* The day number of `date` (1 is 1 January 2000, 0 is 31 December 1999);
 * `date` must exist (see tavren_date_valid). */
int_least32_t tavren_day_number(tavren_date date);

/* The date of a day number, for day numbers of the years 1..9999. */
tavren_date tavren_date_of_day(int_least32_t day_number);

/* Whether `date` exists in the years 1..9999. */
bool tavren_date_valid(tavren_date date);

/* A short English text for a status: "the file holds nothing for that date". */
const char *tavren_status_text(tavren_status status);

#ifdef __cplusplus
}
#endif

#endif /* TAVREN_READER_H */
