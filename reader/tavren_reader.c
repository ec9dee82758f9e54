#include "tavren_reader.h"

#if defined(__AVR__)
/* Constants stay in flash, read a byte at a time: this processor otherwise
 * copies them into its few bytes of RAM. */
#include <avr/pgmspace.h>
#define IN_FLASH PROGMEM
#define FLASH_CHAR(p) ((char)pgm_read_byte(p))
#define FLASH_COPY(to, from, size) memcpy_P(to, from, size)
#else
#define IN_FLASH
#define FLASH_CHAR(p) (*(p))
#define FLASH_COPY(to, from, size) (*(to) = *(from))
#endif

#define MINUTES_PER_DAY 1440
/* 32 bits, so that ENCODABLE_MAX + 1 does not overflow where int has 16. */
#define ENCODABLE_MAX INT32_C(32767)
/* Digits are sixteen consecutive characters from '@' for 0 to 'O' for 15, and a sign ends the
   number: "AB+" is 1 * 16 + 2 = 18 and "AB-" is -18. */
#define FIRST_DIGIT '@'
#define LAST_DIGIT ('@' + 15)
#define MARCH_YEAR_DAYS 366 /* 0..365, 29 February last */

/* ---- Dates ---- */

/* Days from 1 March of year 0 of the proleptic Gregorian calendar, for the
 * years 1..9999: counted from a March, every leap day ends its year. */
static int_least32_t days_from_civil(int y, int m, int d) {
  const int year = m <= 2 ? y - 1 : y;                             /* [0, 9999] */
  const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; /* [0, 365] */
  return (int_least32_t)year * 365 + year / 4 - year / 100 + year / 400 + doy;
}

/* 31 December 1999, day number 0, as days_from_civil counts it. */
#define DAY_ZERO INT32_C(730424)

bool tavren_date_valid(tavren_date date) {
  static const char lengths[12] IN_FLASH = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length;
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  length = FLASH_CHAR(&lengths[date.month - 1]);
  if (date.month == 2 && (date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0))) {
    length = 29;
  }
  return date.day >= 1 && date.day <= length;
}

int_least32_t tavren_day_number(tavren_date date) {
  return days_from_civil(date.year, date.month, date.day) - DAY_ZERO;
}

tavren_date tavren_date_of_day(int_least32_t day_number) {
  const int_least32_t z = day_number + DAY_ZERO; /* days from 1 March of year 0 */
  const int_least32_t era = z / 146097;
  const int_least32_t doe = z - era * 146097;                                    /* [0, 146096] */
  const int yoe = (int)((doe - doe / 1460 + doe / 36524 - doe / 146096) / 365);  /* [0, 399] */
  const int doy = (int)(doe - ((int_least32_t)365 * yoe + yoe / 4 - yoe / 100)); /* [0, 365] */
  const int mp = (5 * doy + 2) / 153;                                            /* [0, 11] */
  tavren_date date;
  date.day = doy - (153 * mp + 2) / 5 + 1;
  date.month = mp < 10 ? mp + 3 : mp - 9;
  date.year = (int)(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

/* The day numbers a block of the file can hold: they are 16-bit values. */
static bool day_in_file_range(int_least32_t day_number) {
  /* Reaches from -32768 to 32768, one day past the encodable numbers at each end, since the
     minutes beside a day number can move a moment off that day. */
  return day_number >= -ENCODABLE_MAX - 1 && day_number <= ENCODABLE_MAX + 1;
}

/* Turns a day and minutes that may be negative or exceed a day into a date and a minute of
   0..1439. For -30 minutes the result is 23:30 on the day before. */
static tavren_moment moment_of(int_least32_t day_number, int_least32_t minutes) {
  tavren_moment m;
  int_least32_t days = minutes / MINUTES_PER_DAY;
  /* C division truncates toward zero, so -30 / 1440 is 0 and needs one day less. Exact multiples
     such as -1440 leave no remainder and are already right. */
  if (minutes % MINUTES_PER_DAY < 0) days -= 1;
  m.date = tavren_date_of_day(day_number + days);
  m.minute = (int)(minutes - days * MINUTES_PER_DAY);
  return m;
}

/* Days since the latest 1 March on or before `date`: 0..365. */
static int march_day(tavren_date date) {
  tavren_date march;
  /* Counting from March gives a date the same index in leap and common years: 28 February is 364
     and 29 February 365. */
  march.year = date.month <= 2 ? date.year - 1 : date.year;
  march.month = 3;
  march.day = 1;
  return (int)(tavren_day_number(date) - tavren_day_number(march));
}

/* ---- Reading the bytes ---- */

/* The file read forwards: the whole buffer at hand, or the last chunk a byte
 * source gave. A call keeps one on its stack. */
typedef struct {
  const tavren_file *file;
  const unsigned char *window; /* the bytes from the file's offset `base` on */
  const unsigned char *at;     /* the next byte */
  const unsigned char *end;    /* the end of the window */
  tavren_offset base;
  bool failed; /* the source gave fewer bytes than asked for: they read as 0 */
  unsigned char chunk[TAVREN_READER_CHUNK];
} cursor;

static void cursor_init(cursor *c, const tavren_file *file) {
  c->file = file;
  c->base = 0;
  c->failed = false;
  if (file->read) {
    c->window = c->at = c->end = c->chunk;
  } else {
    c->window = c->at = c->end = (const unsigned char *)file->bytes;
    if (file->length) c->end += file->length;
  }
}

/* The offset of the next byte. */
static tavren_offset cursor_pos(const cursor *c) {
  return c->base + (tavren_offset)(c->at - c->window);
}

static void cursor_seek(cursor *c, tavren_offset pos) {
  if (pos >= c->base && pos - c->base <= (tavren_offset)(c->end - c->window)) {
    c->at = c->window + (pos - c->base);
  } else { /* only a byte source's window lies elsewhere */
    c->base = pos;
    c->at = c->end = c->window;
  }
}

/* A new window from the next byte on; false at the end of the file. */
static bool cursor_fill(cursor *c) {
  const tavren_offset pos = cursor_pos(c);
  tavren_offset n = c->file->length - pos;
  size_t got;
  if (!c->file->read || pos >= c->file->length) return false;
  if (n > TAVREN_READER_CHUNK) n = TAVREN_READER_CHUNK;
  got = c->file->read(c->file->context, pos, c->chunk, (size_t)n);
  if (got != n) {
    /* A 0 byte is in no line, so what the chunk lacks cannot pass as text. */
    size_t i = got < n ? got : 0;
    for (; i < n; ++i) c->chunk[i] = 0;
    c->failed = true;
  }
  c->base = pos;
  c->at = c->chunk;
  c->end = c->chunk + n;
  return true;
}

/* The next byte, or -1 at the end of the file. */
static int cursor_next(cursor *c) {
  if (c->at == c->end && !cursor_fill(c)) return -1;
  return *c->at++;
}

/* What a call returns: a read that failed makes everything it gave unsure. */
static tavren_status result(const cursor *c, tavren_status status) {
  return c->failed ? TAVREN_ERROR_READ : status;
}

/* ---- Lines and numbers ---- */

typedef struct {
  tavren_offset begin;  /* first byte */
  tavren_offset dollar; /* its "$", just before CR LF */
  int first;            /* the first byte */
} line_span;

/* Takes the line at the cursor: bytes 0x20..0x7E, then "$" and CR LF. On
 * success the cursor is past its LF; on failure *fault is the offset at fault. */
static tavren_status take_line(cursor *c, line_span *line, tavren_offset *fault) {
  int previous = -1;
  line->begin = cursor_pos(c);
  line->first = -1;
  for (;;) {
    /* The printable bytes of the window in one scan. */
    const unsigned char *p = c->at;
    const unsigned char *const end = c->end;
    int b;
    while (p != end && *p >= 0x20 && *p <= 0x7E) ++p;
    if (p != c->at) {
      if (line->first < 0) line->first = *c->at;
      previous = p[-1];
      c->at = p;
    }
    if (p == end) {
      if (cursor_fill(c)) continue;
      *fault = cursor_pos(c);
      return TAVREN_ERROR_TRUNCATED;
    }
    b = *c->at++;
    if (b == '\r') {
      const tavren_offset cr = cursor_pos(c) - 1;
      if (cursor_next(c) == '\n') break;
      *fault = cr;
      return TAVREN_ERROR_BYTE;
    }
    *fault = cursor_pos(c) - 1;
    return b == '\n' ? TAVREN_ERROR_LINE_END : TAVREN_ERROR_BYTE;
  }
  line->dollar = cursor_pos(c) - 3;
  if (previous != '$') {
    *fault = line->dollar + 1;
    return TAVREN_ERROR_LINE_END;
  }
  return TAVREN_OK;
}

/* Moves the cursor past the next `lines` LFs; false when the file ends first.
 * Parse checked the bytes, so lines are passed in one scan of each window. */
static bool skip_lines(cursor *c, int_least32_t lines) {
  while (lines > 0) {
    const unsigned char *p = c->at;
    const unsigned char *const end = c->end;
    while (p != end) {
      if (*p++ == '\n' && --lines == 0) break;
    }
    c->at = p;
    if (lines > 0 && !cursor_fill(c)) return false;
  }
  return true;
}

/* The encoded number at the cursor, which moves past its sign. On failure
 * *fault is the offset at fault. */
static tavren_status take_number(cursor *c, int_least16_t *value, tavren_offset *fault) {
  const tavren_offset begin = cursor_pos(c);
  unsigned magnitude = 0; /* [0, 32767]: a digit more past 2047 is out of the domain */
  bool digits = false, beyond = false;
  for (;;) {
    const unsigned char *p = c->at;
    const unsigned char *const end = c->end;
    while (p != end) {
      const unsigned b = *p++;
      if (b - FIRST_DIGIT <= 15u && (digits || b != FIRST_DIGIT)) {
        digits = true;
        if (magnitude > 2047) {
          beyond = true;
        } else {
          magnitude = magnitude * 16 + (b - FIRST_DIGIT);
        }
        continue;
      }
      c->at = p;
      if (b != '+' && b != '-') {
        *fault = cursor_pos(c) - 1;
        return TAVREN_ERROR_NUMBER;
      }
      if ((b == '+' && !digits) || beyond) {
        *fault = begin;
        return TAVREN_ERROR_NUMBER;
      }
      *value = (int_least16_t)(b == '+' ? (int_least16_t)magnitude : -(int_least16_t)magnitude);
      return TAVREN_OK;
    }
    c->at = p;
    if (!cursor_fill(c)) {
      *fault = cursor_pos(c);
      return TAVREN_ERROR_NUMBER;
    }
  }
}

/* Exactly `count` numbers in a line that take_line found whole, the first
 * `kept` of them to `values`. On failure *fault is the offset at fault. */
static tavren_status take_numbers(cursor *c, const line_span *line, int count,
                                  int_least16_t *values, int kept, tavren_offset *fault) {
  int n = 0;
  cursor_seek(c, line->begin);
  while (cursor_pos(c) < line->dollar) {
    int_least16_t v;
    const tavren_offset begin = cursor_pos(c);
    const tavren_status status = take_number(c, &v, fault);
    if (status != TAVREN_OK) return status;
    if (n == count) {
      *fault = begin;
      return TAVREN_ERROR_FIELDS;
    }
    if (n < kept) values[n] = v;
    ++n;
  }
  *fault = line->dollar;
  cursor_seek(c, line->dollar + 3);
  return n == count ? TAVREN_OK : TAVREN_ERROR_FIELDS;
}

/* The end of a data line read a number at a time: "$" and CR LF. */
static tavren_status line_end(cursor *c) {
  if (cursor_next(c) != '$' || cursor_next(c) != '\r' || cursor_next(c) != '\n') {
    return TAVREN_ERROR_FIELDS;
  }
  return TAVREN_OK;
}

/* The next number of a data line that parse found sound. */
static tavren_status number(cursor *c, int_least16_t *value) {
  tavren_offset fault;
  return take_number(c, value, &fault);
}

/* Moves the cursor to data line `index` of a block, the search starting at
 * `hint` when it names a line of the block at or before `index` (a hint that
 * does not is ignored), and leaves the hint at the line found. */
static tavren_status find_line(cursor *c, const tavren_block *block, int_least32_t index,
                               tavren_line_hint *hint) {
  int_least32_t i = 0;
  if (index < 0 || index >= block->lines) return TAVREN_ERROR_OUT_OF_RANGE;
  cursor_seek(c, block->offset);
  if (hint && hint->index > 0 && hint->index <= index && hint->index < block->lines &&
      hint->offset > block->offset && hint->offset < c->file->length) {
    cursor_seek(c, hint->offset - 1);
    if (cursor_next(c) == '\n') {
      i = hint->index;
    } else {
      cursor_seek(c, block->offset);
    }
  }
  if (!skip_lines(c, index - i)) return TAVREN_ERROR_TRUNCATED;
  if (hint) {
    hint->index = index;
    hint->offset = cursor_pos(c);
  }
  return TAVREN_OK;
}

/* ---- Parsing ---- */

typedef struct {
  tavren_block_kind kind;
  const char *header; /* in flash on the AVR */
  tavren_count_kind count;
  int_least16_t min_count, max_count; /* -32767..32767 */
  int_least16_t lines;
  /* Numbers on the first data line, and on each one after it. */
  int first_fields, fields;
  bool required;
} block_layout;

#define TAVREN_HEADER_(KIND, name, tag, header, count, min, max, lines, first, fields, required) \
  static const char header_##KIND[] IN_FLASH = header;
TAVREN_BLOCK_LAYOUT(TAVREN_HEADER_)
#undef TAVREN_HEADER_

static void layout_of(int kind, block_layout *layout) {
#define TAVREN_ROW_(KIND, name, tag, header, count, min, max, lines, first, fields, required) \
  {TAVREN_BLOCK_##KIND, header_##KIND, count, min, max, lines, first, fields, required},
  static const block_layout layouts[TAVREN_BLOCK_KINDS] IN_FLASH = {
      TAVREN_BLOCK_LAYOUT(TAVREN_ROW_)};
#undef TAVREN_ROW_
  FLASH_COPY(layout, &layouts[kind], sizeof *layout);
}

/* Whether a block of that kind is always written. */
static bool layout_required(int kind) {
  block_layout layout;
  layout_of(kind, &layout);
  return layout.required;
}

/* Whether the line at the cursor begins with `text` (in flash on the AVR); the
 * cursor is left past it. */
static bool begins_with(cursor *c, const line_span *line, const char *text) {
  char t;
  cursor_seek(c, line->begin);
  /* The text holds no "$", so a match never passes the line's end. */
  for (; (t = FLASH_CHAR(text)) != 0; ++text) {
    if (cursor_next(c) != (unsigned char)t) return false;
  }
  return true;
}

/* The count at the end of a header, from the cursor to the "$". */
static tavren_status header_count(cursor *c, const line_span *line, const block_layout *layout,
                                  int_least32_t *count, tavren_offset *fault) {
  const tavren_offset from = cursor_pos(c);
  *fault = from;
  *count = 0;
  if (layout->count == TAVREN_COUNT_NONE) {
    return from == line->dollar ? TAVREN_OK : TAVREN_ERROR_HEADER;
  }
  if (layout->count == TAVREN_COUNT_DECIMAL) {
    tavren_offset i = from;
    for (; i < line->dollar; ++i) {
      const int b = cursor_next(c);
      if (b < '0' || b > '9' || (i == from && b == '0')) {
        if (i != from) *fault = i;
        return TAVREN_ERROR_HEADER;
      }
      if (*count <= layout->max_count) *count = *count * 10 + (b - '0');
    }
    if (i == from) return TAVREN_ERROR_HEADER;
  } else {
    int_least16_t value;
    const tavren_status status = take_number(c, &value, fault);
    if (status != TAVREN_OK) return status;
    *fault = cursor_pos(c);
    if (*fault != line->dollar) return TAVREN_ERROR_HEADER;
    *fault = from;
    *count = value;
  }
  return *count >= layout->min_count && *count <= layout->max_count ? TAVREN_OK
                                                                    : TAVREN_ERROR_HEADER;
}

/* The whole file once, line by line; `file` holds its source. On failure the
 * line and the offset at fault go to `file`. */
static tavren_status parse(cursor *c, tavren_file *file) {
  tavren_offset line_number = 0, fault = 0;
  tavren_status status = TAVREN_OK;
  int next_kind = 0; /* the first kind the next header may open */
  while (status == TAVREN_OK && next_kind < TAVREN_BLOCK_KINDS) {
    line_span header;
    block_layout layout;
    bool found = false;
    tavren_block *block;
    int_least32_t count, lines, i;
    int k;
    ++line_number;
    status = take_line(c, &header, &fault);
    if (status != TAVREN_OK) break;
    fault = header.begin;
    status = TAVREN_ERROR_ORDER;
    if (header.first != ';') break;
    for (k = 0; k < TAVREN_BLOCK_KINDS && !found; ++k) {
      layout_of(k, &layout);
      found = begins_with(c, &header, layout.header);
    }
    status = TAVREN_ERROR_HEADER;
    if (!found) break;
    /* Blocks in order, each once; the ones always written cannot be skipped. */
    status = TAVREN_ERROR_ORDER;
    if ((int)layout.kind < next_kind) break;
    for (k = next_kind; k < (int)layout.kind && !layout_required(k); ++k) {
    }
    if (k < (int)layout.kind) break;
    status = header_count(c, &header, &layout, &count, &fault);
    if (status != TAVREN_OK) break;
    cursor_seek(c, header.dollar + 3);

    lines = layout.lines;
    if (lines == 0) {
      lines = count > 0 ? count + 1 : 0;
      /* A count of 0 stands both for no lines and for a range of one day. */
      if (count == 0) {
        const int b = cursor_next(c);
        if (b >= 0) {
          if (b != ';') lines = 1;
          cursor_seek(c, header.dollar + 3);
        }
      }
    }
    block = &file->blocks[layout.kind];
    block->present = true;
    block->offset = header.dollar + 3;
    block->count = (int_least16_t)count;
    block->lines = (uint_least16_t)lines;
    for (i = 0; i < lines && status == TAVREN_OK; ++i) {
      line_span line;
      ++line_number;
      status = take_line(c, &line, &fault);
      if (status == TAVREN_OK && line.first == ';') {
        status = TAVREN_ERROR_ORDER;
        fault = line.begin;
      }
      if (status == TAVREN_OK) {
        status = take_numbers(c, &line, i == 0 ? layout.first_fields : layout.fields, file->start,
                              layout.kind == TAVREN_BLOCK_START ? TAVREN_START_FIELDS : 0, &fault);
      }
    }
    next_kind = (int)layout.kind + 1;
  }
  if (status == TAVREN_OK && cursor_next(c) >= 0) {
    status = TAVREN_ERROR_TRAILING;
    ++line_number;
    fault = cursor_pos(c) - 1;
  }
  if (status != TAVREN_OK) {
    file->error_line = (uint_least16_t)line_number;
    file->error_offset = fault;
  }
  return status;
}

/* Opens a buffer (`read` null) or a byte source. */
static tavren_status open_file(const char *bytes, tavren_read_fn read, void *context,
                               tavren_offset length, tavren_file *file) {
  cursor c;
  int k;
  if (!file) return TAVREN_ERROR_ARGUMENT;
  file->bytes = bytes;
  file->read = read;
  file->context = context;
  file->length = length;
  file->error_line = 0;
  file->error_offset = 0;
  for (k = 0; k < TAVREN_BLOCK_KINDS; ++k) {
    file->blocks[k].offset = 0;
    file->blocks[k].count = 0;
    file->blocks[k].lines = 0;
    file->blocks[k].present = false;
  }
  for (k = 0; k < TAVREN_START_FIELDS; ++k) file->start[k] = 0;
  if (!read && !bytes && length > 0) return TAVREN_ERROR_ARGUMENT;
  if (length > TAVREN_READER_MAX_LENGTH) return TAVREN_ERROR_TOO_LARGE;
  cursor_init(&c, file);
  return result(&c, parse(&c, file));
}

tavren_status tavren_parse(const char *bytes, size_t length, tavren_file *file) {
#if SIZE_MAX > TAVREN_READER_MAX_LENGTH /* a 16-bit size_t never is */
  /* Too large whatever tavren_offset would make of it. */
  if (length > TAVREN_READER_MAX_LENGTH) length = TAVREN_READER_MAX_LENGTH + 1;
#endif
  return open_file(bytes, 0, 0, (tavren_offset)length, file);
}

tavren_status tavren_open(tavren_read_fn read, void *context, tavren_offset length,
                          tavren_file *file) {
  if (!read) return TAVREN_ERROR_ARGUMENT;
  return open_file(0, read, context, length, file);
}

/* ---- Arithmetic ---- */

/* num / den rounded to the nearest integer, halves to the even one; den > 0. */
static int_least32_t divide_rounded(int_least32_t num, int_least32_t den) {
  int_least32_t q = num / den, r = num % den;
  /* Moves from truncation to the floor so that one rounding rule serves both signs. -7 / 2 becomes
     q = -4, r = 1, a tie that stays at the even -4; 5 / 2 is a tie that stays at 2. */
  if (r < 0) {
    q -= 1;
    r += den;
  }
  if (2 * r > den || (2 * r == den && q % 2 != 0)) q += 1;
  return q;
}

static bool fits_file(int_least32_t v) { return v >= -ENCODABLE_MAX && v <= ENCODABLE_MAX; }

/* ---- The sun block ---- */

tavren_status tavren_sun_times(const tavren_file *file, tavren_date date, tavren_sun *sun) {
  const tavren_block *block;
  int_least32_t at[TAVREN_SUN_TIMES]; /* the times at the start of the piece */
  int_least32_t start = 0;
  cursor c;
  int day, j;
  unsigned piece;
  int_least16_t v = 0;
  tavren_status status = TAVREN_OK;
  if (!file || !sun || !tavren_date_valid(date)) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_SUN];
  if (!block->present) return TAVREN_ERROR_ABSENT;
  day = march_day(date);
  sun->march_day = day;
  sun->after_last = false;
  cursor_init(&c, file);
  cursor_seek(&c, block->offset);
  for (j = 0; j < TAVREN_SUN_TIMES && status == TAVREN_OK; ++j) {
    status = number(&c, &v);
    at[j] = v;
  }
  if (status == TAVREN_OK) status = line_end(&c);
  /* The pieces in turn, each a length in days and the change of each time. */
  for (piece = 1; piece < block->lines && status == TAVREN_OK; ++piece) {
    int_least16_t days;
    bool within;
    status = number(&c, &days);
    within = day <= start + days;
    for (j = 0; j < TAVREN_SUN_TIMES && status == TAVREN_OK; ++j) {
      status = number(&c, &v);
      if (days >= 1) at[j] += within ? divide_rounded((int_least32_t)v * (day - start), days) : v;
    }
    if (status == TAVREN_OK) status = line_end(&c);
    if (status == TAVREN_OK && days < 1) status = TAVREN_ERROR_VALUE;
    if (status == TAVREN_OK && within) break;
    start += days;
  }
  if (status != TAVREN_OK) return result(&c, status);
  sun->after_last = day > start && piece == block->lines;
  for (j = 0; j < TAVREN_SUN_TIMES; ++j) {
    if (!fits_file(at[j])) return result(&c, TAVREN_ERROR_VALUE);
    sun->minutes[j] = (int_least16_t)at[j];
  }
  return result(&c, TAVREN_OK);
}

/* ---- The daylight-saving block ---- */

/* The numbers of a rule line that a year needs. */
enum { RULE_BASE, RULE_AT_HOUR, RULE_NEW_HOUR, RULE_YEAR, RULE_KEPT };

typedef struct {
  int_least32_t moment; /* minutes of standard time from 0h of day number 0 */
  int offset;           /* what the clock adds afterwards, in minutes */
} dst_change;

/* The two changes of `year`, from the rule lines. */
static tavren_status dst_changes(cursor *c, int year, dst_change changes[2]) {
  int_least16_t rules[TAVREN_DST_RULES][RULE_KEPT];
  int r;
  cursor_seek(c, c->file->blocks[TAVREN_BLOCK_DST].offset);
  for (r = 0; r < TAVREN_DST_RULES; ++r) {
    tavren_status status = TAVREN_OK;
    int k;
    for (k = 0; k < TAVREN_DST_FIELDS && status == TAVREN_OK; ++k) {
      int_least16_t v;
      status = number(c, &v);
      if (k < RULE_YEAR) rules[r][k] = v;
      if (k == RULE_YEAR + year - TAVREN_FIRST_YEAR) rules[r][RULE_YEAR] = v;
    }
    if (status == TAVREN_OK) status = line_end(c);
    if (status != TAVREN_OK) return status;
    if (rules[r][RULE_AT_HOUR] < 0 || rules[r][RULE_AT_HOUR] > 23 || rules[r][RULE_NEW_HOUR] < 0 ||
        rules[r][RULE_NEW_HOUR] > 23) {
      return TAVREN_ERROR_VALUE;
    }
  }
  for (r = 0; r < TAVREN_DST_RULES; ++r) {
    const int_least16_t *rule = rules[r];
    const int_least16_t *other = rules[1 - r];
    const int_least32_t day = (int_least32_t)rule[RULE_BASE] + rule[RULE_YEAR];
    const int shift = (rule[RULE_NEW_HOUR] - rule[RULE_AT_HOUR]) * 60;
    const int before = other[RULE_NEW_HOUR] > other[RULE_AT_HOUR]
                           ? (other[RULE_NEW_HOUR] - other[RULE_AT_HOUR]) * 60
                           : 0;
    tavren_date march;
    if (day < 0 || day >= MARCH_YEAR_DAYS) return TAVREN_ERROR_VALUE;
    /* 1 January is day 306: January and February count from the year before. */
    march.year = day < 306 ? year : year - 1;
    march.month = 3;
    march.day = 1;
    changes[r].moment =
        (tavren_day_number(march) + day) * MINUTES_PER_DAY + rule[RULE_AT_HOUR] * 60 - before;
    changes[r].offset = shift > 0 ? shift : 0;
  }
  return TAVREN_OK;
}

tavren_status tavren_dst_at(const tavren_file *file, tavren_date date, int minute,
                            tavren_dst *dst) {
  dst_change changes[2];
  const dst_change *last = 0, *latest = 0; /* the year's last change; the last one by now */
  int_least32_t now, clock;
  int r;
  cursor c;
  tavren_status status;
  if (!file || !dst || !tavren_date_valid(date) || minute < 0 || minute >= MINUTES_PER_DAY) {
    return TAVREN_ERROR_ARGUMENT;
  }
  if (!file->blocks[TAVREN_BLOCK_DST].present) return TAVREN_ERROR_ABSENT;
  if (date.year < TAVREN_FIRST_YEAR || date.year > TAVREN_LAST_YEAR) {
    return TAVREN_ERROR_OUT_OF_RANGE;
  }
  cursor_init(&c, file);
  status = result(&c, dst_changes(&c, date.year, changes));
  if (status != TAVREN_OK) return status;
  now = tavren_day_number(date) * MINUTES_PER_DAY + minute;
  for (r = 0; r < 2; ++r) {
    if (!last || changes[r].moment >= last->moment) last = &changes[r];
    if (changes[r].moment <= now && (!latest || changes[r].moment >= latest->moment)) {
      latest = &changes[r];
    }
  }
  if (!latest) latest = last;
  dst->offset_minutes = latest->offset;
  dst->in_force = latest->offset > 0;
  clock = minute + latest->offset;
  dst->clock_day = (int)(clock / MINUTES_PER_DAY);
  clock -= (int_least32_t)dst->clock_day * MINUTES_PER_DAY;
  dst->clock_hour = (int)(clock / 60);
  dst->clock_minute = (int)(clock % 60);
  return TAVREN_OK;
}

/* ---- The sign block ---- */

tavren_status tavren_sign_at(const tavren_file *file, tavren_date date, int minute,
                             tavren_sign *sign) {
  const tavren_block *block;
  int_least32_t now, year;
  cursor c;
  bool first = true;
  if (!file || !sign || !tavren_date_valid(date) || minute < 0 || minute >= MINUTES_PER_DAY) {
    return TAVREN_ERROR_ARGUMENT;
  }
  block = &file->blocks[TAVREN_BLOCK_SIGNS];
  if (!block->present) return TAVREN_ERROR_ABSENT;
  now = tavren_day_number(date);
  if (!day_in_file_range(now)) return TAVREN_ERROR_OUT_OF_RANGE;
  now = now * MINUTES_PER_DAY + minute;
  cursor_init(&c, file);
  cursor_seek(&c, block->offset);
  /* The entries in file order, a pair at a time: the first one after `now`
   * ends the search once its line has been read whole. */
  for (year = 0; year < block->lines; ++year) {
    int k, next = -1;
    int_least16_t day = 0, minutes = 0;
    tavren_status status = TAVREN_OK;
    for (k = 0; k < TAVREN_SIGNS_PER_YEAR && status == TAVREN_OK; ++k) {
      int_least16_t d = 0, m = 0;
      status = number(&c, &d);
      if (status == TAVREN_OK) status = number(&c, &m);
      if (status == TAVREN_OK && next < 0) {
        if ((int_least32_t)d * MINUTES_PER_DAY + m > now) {
          next = k;
          day = d;
          minutes = m;
        } else {
          first = false;
        }
      }
    }
    if (status == TAVREN_OK) status = line_end(&c);
    if (status != TAVREN_OK) return result(&c, status);
    if (next >= 0) {
      if (first) return result(&c, TAVREN_ERROR_OUT_OF_RANGE); /* before the first entry */
      sign->next = moment_of(day, minutes);
      sign->next_sign = next;
      sign->sign = (next + TAVREN_SIGNS_PER_YEAR - 1) % TAVREN_SIGNS_PER_YEAR;
      return result(&c, TAVREN_OK);
    }
  }
  return result(&c, TAVREN_ERROR_OUT_OF_RANGE); /* from the last entry on */
}

/* ---- The Moon block ---- */

tavren_status tavren_moon_range(const tavren_file *file, tavren_date *first, tavren_date *last) {
  const tavren_block *block;
  int_least32_t start;
  if (!file || !first || !last) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_MOON];
  /* Tests the lines and not `present`, since a block can have a header and no days. */
  if (block->lines == 0) return TAVREN_ERROR_ABSENT;
  start = file->start[TAVREN_START_FIRST_DAY];
  *first = tavren_date_of_day(start);
  *last = tavren_date_of_day(start + block->lines - 1);
  return TAVREN_OK;
}

tavren_status tavren_moon_times(const tavren_file *file, tavren_date date, tavren_moon *moon) {
  return tavren_moon_times_from(file, date, moon, NULL);
}

tavren_status tavren_moon_times_from(const tavren_file *file, tavren_date date, tavren_moon *moon,
                                     tavren_line_hint *hint) {
  const tavren_block *block;
  int_least16_t rise = 0, set = 0;
  int_least32_t day;
  cursor c;
  tavren_status status;
  if (!file || !moon || !tavren_date_valid(date)) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_MOON];
  if (block->lines == 0) return TAVREN_ERROR_ABSENT;
  day = tavren_day_number(date);
  cursor_init(&c, file);
  status = find_line(&c, block, day - file->start[TAVREN_START_FIRST_DAY], hint);
  if (status == TAVREN_OK) status = number(&c, &rise);
  if (status == TAVREN_OK) status = number(&c, &set);
  if (status == TAVREN_OK) status = line_end(&c);
  status = result(&c, status);
  if (status != TAVREN_OK) return status;
  moon->rise = rise;
  moon->set = set;
  moon->rise_at = moment_of(day, rise);
  moon->set_at = moment_of(day, set);
  moon->rise_day = (int)(tavren_day_number(moon->rise_at.date) - day);
  moon->set_day = (int)(tavren_day_number(moon->set_at.date) - day);
  return TAVREN_OK;
}

const char *tavren_status_text(tavren_status status) {
  switch (status) {
    case TAVREN_OK:
      return "no fault";
    case TAVREN_ERROR_TRUNCATED:
      return "the file ends too early";
    case TAVREN_ERROR_BYTE:
      return "a byte that is not printable ASCII";
    case TAVREN_ERROR_LINE_END:
      return "a line that does not end with \"$\" and CR LF";
    case TAVREN_ERROR_NUMBER:
      return "a malformed number";
    case TAVREN_ERROR_FIELDS:
      return "a line with the wrong count of numbers";
    case TAVREN_ERROR_HEADER:
      return "an unknown or damaged block header";
    case TAVREN_ERROR_ORDER:
      return "a line or block out of place";
    case TAVREN_ERROR_TRAILING:
      return "text after the Moon block";
    case TAVREN_ERROR_TOO_LARGE:
      return "the file is larger than any data file";
    case TAVREN_ERROR_ARGUMENT:
      return "a date, time or pointer that cannot be read";
    case TAVREN_ERROR_ABSENT:
      return "the file has no such block";
    case TAVREN_ERROR_OUT_OF_RANGE:
      return "the file holds nothing for that date";
    case TAVREN_ERROR_VALUE:
      return "a value the block cannot be read with";
    case TAVREN_ERROR_READ:
      return "the file could not be read";
  }
  return "an unknown status";
}
