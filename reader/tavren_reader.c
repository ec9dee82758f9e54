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
#define FIRST_DIGIT '@'
#define LAST_DIGIT ('@' + 15)
#define MARCH_YEAR_DAYS 366 /* 0..365, 29 February last */

/* ---- Dates ---- */

/* Days from 1 March of year 0 of the proleptic Gregorian calendar, for the
 * years 1..9999: counted from a March, every leap day ends its year. */
static int_least32_t days_from_civil(int_least32_t y, int_least32_t m, int_least32_t d) {
  const int_least32_t year = m <= 2 ? y - 1 : y;                             /* [0, 9999] */
  const int_least32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; /* [0, 365] */
  return year * 365 + year / 4 - year / 100 + year / 400 + doy;
}

/* 31 December 1999, day number 0, as days_from_civil counts it. */
static int_least32_t day_zero(void) { return days_from_civil(1999, 12, 31); }

bool tavren_date_valid(tavren_date date) {
  static const signed char lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length;
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  length = lengths[date.month - 1];
  if (date.month == 2 && (date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0))) {
    length = 29;
  }
  return date.day >= 1 && date.day <= length;
}

int_least32_t tavren_day_number(tavren_date date) {
  return days_from_civil(date.year, date.month, date.day) - day_zero();
}

tavren_date tavren_date_of_day(int_least32_t day_number) {
  const int_least32_t z = day_number + day_zero(); /* days from 1 March of year 0 */
  const int_least32_t era = z / 146097;
  const int_least32_t doe = z - era * 146097;                                      /* [0, 146096] */
  const int_least32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; /* [0, 399] */
  const int_least32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               /* [0, 365] */
  const int_least32_t mp = (5 * doy + 2) / 153;                                    /* [0, 11] */
  tavren_date date;
  date.day = (int)(doy - (153 * mp + 2) / 5 + 1);
  date.month = (int)(mp < 10 ? mp + 3 : mp - 9);
  date.year = (int)(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

/* The day numbers a block of the file can hold: they are 16-bit values. */
static bool day_in_file_range(int_least32_t day_number) {
  return day_number >= -ENCODABLE_MAX - 1 && day_number <= ENCODABLE_MAX + 1;
}

static tavren_moment moment_of(int_least32_t day_number, int_least32_t minutes) {
  tavren_moment m;
  int_least32_t days = minutes / MINUTES_PER_DAY;
  if (minutes % MINUTES_PER_DAY < 0) days -= 1;
  m.date = tavren_date_of_day(day_number + days);
  m.minute = (int)(minutes - days * MINUTES_PER_DAY);
  return m;
}

/* Days since the latest 1 March on or before `date`: 0..365. */
static int march_day(tavren_date date) {
  tavren_date march;
  march.year = date.month <= 2 ? date.year - 1 : date.year;
  march.month = 3;
  march.day = 1;
  return (int)(tavren_day_number(date) - tavren_day_number(march));
}

/* ---- Reading the bytes ---- */

/* The bytes of the file at hand in one call: the whole buffer, or the last
 * chunk a byte source gave. */
typedef struct {
  const tavren_file *file;
  const unsigned char *window; /* the file's bytes [start, start + size) */
  tavren_offset start, size;
  bool failed; /* the source gave fewer bytes than asked for: they read as 0 */
  unsigned char chunk[TAVREN_READER_CHUNK];
} cursor;

static void cursor_init(cursor *c, const tavren_file *file) {
  c->file = file;
  c->start = 0;
  c->failed = false;
  if (file->read) {
    c->window = c->chunk;
    c->size = 0;
  } else {
    c->window = (const unsigned char *)file->bytes;
    c->size = file->length;
  }
}

/* Brings `pos`, below the file's length, into the window. */
static void cursor_fill(cursor *c, tavren_offset pos) {
  tavren_offset n = c->file->length - pos;
  size_t got;
  if (n > TAVREN_READER_CHUNK) n = TAVREN_READER_CHUNK;
  got = c->file->read(c->file->context, pos, c->chunk, (size_t)n);
  if (got != n) {
    /* A 0 byte is in no line, so what the chunk lacks cannot pass as text. */
    size_t i = got < n ? got : 0;
    for (; i < n; ++i) c->chunk[i] = 0;
    c->failed = true;
  }
  c->start = pos;
  c->size = n;
}

static unsigned char byte_at(cursor *c, tavren_offset pos) {
  if (pos - c->start >= c->size) cursor_fill(c, pos);
  return c->window[pos - c->start];
}

/* What a call returns: a read that failed makes everything it gave unsure. */
static tavren_status result(const cursor *c, tavren_status status) {
  return c->failed ? TAVREN_ERROR_READ : status;
}

/* ---- Lines and numbers ---- */

typedef struct {
  tavren_offset begin;  /* first byte */
  tavren_offset dollar; /* its "$", just before CR LF */
} line_span;

/* Takes the line at *pos: bytes 0x20..0x7E, then "$" and CR LF. On success *pos
 * moves past its LF; on failure *pos is the offset at fault. */
static tavren_status take_line(cursor *c, tavren_offset *pos, line_span *line) {
  const tavren_offset length = c->file->length;
  tavren_offset i = *pos;
  for (; i < length; ++i) {
    const unsigned char b = byte_at(c, i);
    if (b == '\r') {
      if (i + 1 < length && byte_at(c, i + 1) == '\n') break;
      *pos = i;
      return TAVREN_ERROR_BYTE;
    }
    if (b == '\n') {
      *pos = i;
      return TAVREN_ERROR_LINE_END;
    }
    if (b < 0x20 || b > 0x7E) {
      *pos = i;
      return TAVREN_ERROR_BYTE;
    }
  }
  if (i == length) {
    *pos = i;
    return TAVREN_ERROR_TRUNCATED;
  }
  if (i == *pos || byte_at(c, i - 1) != '$') {
    *pos = i;
    return TAVREN_ERROR_LINE_END;
  }
  line->begin = *pos;
  line->dollar = i - 1;
  *pos = i + 2;
  return TAVREN_OK;
}

/* Moves *pos past the next LF; false when the file ends first. Parse checked
 * the bytes, so a line is skipped in one scan of the window for its LF. */
static bool skip_line(cursor *c, tavren_offset *pos) {
  const tavren_offset length = c->file->length;
  tavren_offset p = *pos;
  while (p < length) {
    tavren_offset i;
    if (p - c->start >= c->size) cursor_fill(c, p);
    for (i = p - c->start; i < c->size; ++i) {
      if (c->window[i] == '\n') {
        *pos = c->start + i + 1;
        return true;
      }
    }
    p = c->start + c->size;
  }
  *pos = p;
  return false;
}

/* The encoded number at *at, before `end`; *at moves past its sign. */
static tavren_status take_number(cursor *c, tavren_offset *at, tavren_offset end,
                                 int_least16_t *value) {
  int_least32_t magnitude = 0; /* stops growing once past the domain */
  tavren_offset i = *at;
  for (; i < end; ++i) {
    const char b = (char)byte_at(c, i);
    if (b == '+' || b == '-') {
      if ((b == '+' && i == *at) || magnitude > ENCODABLE_MAX) return TAVREN_ERROR_NUMBER;
      *value = (int_least16_t)(b == '+' ? magnitude : -magnitude);
      *at = i + 1;
      return TAVREN_OK;
    }
    if (b < FIRST_DIGIT || b > LAST_DIGIT || (i == *at && b == FIRST_DIGIT)) {
      *at = i;
      return TAVREN_ERROR_NUMBER;
    }
    if (magnitude <= ENCODABLE_MAX) magnitude = magnitude * 16 + (b - FIRST_DIGIT);
  }
  *at = i;
  return TAVREN_ERROR_NUMBER;
}

/* The next of a line's `count` numbers, *taken of them read so far, from
 * line->begin on, which moves past it. On failure line->begin is the offset at
 * fault. */
static tavren_status next_number(cursor *c, line_span *line, int count, int *taken,
                                 int_least16_t *value) {
  const tavren_offset begin = line->begin;
  tavren_status status;
  if (begin >= line->dollar) return TAVREN_ERROR_FIELDS;
  status = take_number(c, &line->begin, line->dollar, value);
  if (status != TAVREN_OK) return status;
  if (*taken == count) {
    line->begin = begin;
    return TAVREN_ERROR_FIELDS;
  }
  ++*taken;
  return TAVREN_OK;
}

/* Whether a line read by next_number holds no more numbers after its count. */
static tavren_status line_end(cursor *c, line_span *line, int count, int taken) {
  int_least16_t v;
  if (taken < count) return TAVREN_ERROR_FIELDS;
  if (line->begin == line->dollar) return TAVREN_OK;
  return next_number(c, line, count, &taken, &v);
}

/* Exactly `count` numbers in the line; the first `kept` go to `values` and the
 * one of index `extra` (when not negative) to values[kept]. On failure *at is
 * the offset at fault. */
static tavren_status take_numbers(cursor *c, line_span line, int count, int_least16_t *values,
                                  int kept, int extra, tavren_offset *at) {
  int n = 0;
  tavren_status status;
  for (;;) {
    int_least16_t v;
    if (line.begin == line.dollar) break;
    status = next_number(c, &line, count, &n, &v);
    if (status != TAVREN_OK) {
      *at = line.begin;
      return status;
    }
    if (n - 1 < kept) values[n - 1] = v;
    if (n - 1 == extra) values[kept] = v;
  }
  *at = line.begin;
  return n == count ? TAVREN_OK : TAVREN_ERROR_FIELDS;
}

/* The offset of data line `index` of a block, the search starting at `hint`
 * when it names a line of the block at or before `index` (a hint that does not
 * is ignored), and the hint left at the line found. */
static tavren_status find_line(cursor *c, const tavren_block *block, int_least32_t index,
                               tavren_line_hint *hint, tavren_offset *pos) {
  const tavren_file *file = c->file;
  int_least32_t i = 0;
  *pos = block->offset;
  if (index < 0 || index >= block->lines) return TAVREN_ERROR_OUT_OF_RANGE;
  if (hint && hint->index > 0 && hint->index <= index && hint->index < block->lines &&
      hint->offset > block->offset && hint->offset < file->length &&
      byte_at(c, hint->offset - 1) == '\n') {
    i = hint->index;
    *pos = hint->offset;
  }
  for (; i < index; ++i) {
    if (!skip_line(c, pos)) return TAVREN_ERROR_TRUNCATED;
  }
  if (hint) {
    hint->index = index;
    hint->offset = *pos;
  }
  return TAVREN_OK;
}

/* ---- Parsing ---- */

typedef struct {
  tavren_block_kind kind;
  const char *header; /* in flash on the AVR */
  tavren_count_kind count;
  int_least32_t min_count, max_count;
  int_least32_t lines;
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

/* Whether the line begins with `text` (in flash on the AVR); *after is the
 * offset past it. */
static bool begins_with(cursor *c, line_span line, const char *text, tavren_offset *after) {
  tavren_offset i = line.begin;
  char t;
  for (; (t = FLASH_CHAR(text)) != 0; ++text, ++i) {
    if (i > line.dollar || (char)byte_at(c, i) != t) return false;
  }
  *after = i;
  return true;
}

/* The count at the end of a header, between `from` and the "$". */
static tavren_status header_count(cursor *c, line_span line, tavren_offset from,
                                  const block_layout *layout, int_least32_t *count,
                                  tavren_offset *at) {
  *at = from;
  *count = 0;
  if (layout->count == TAVREN_COUNT_NONE) {
    return from == line.dollar ? TAVREN_OK : TAVREN_ERROR_HEADER;
  }
  if (layout->count == TAVREN_COUNT_DECIMAL) {
    tavren_offset i = from;
    if (i == line.dollar || byte_at(c, i) == '0') return TAVREN_ERROR_HEADER;
    for (; i < line.dollar; ++i) {
      const unsigned char b = byte_at(c, i);
      if (b < '0' || b > '9') {
        *at = i;
        return TAVREN_ERROR_HEADER;
      }
      if (*count <= layout->max_count) *count = *count * 10 + (b - '0');
    }
  } else {
    int_least16_t value;
    const tavren_status status = take_number(c, at, line.dollar, &value);
    if (status != TAVREN_OK) return status;
    if (*at != line.dollar) return TAVREN_ERROR_HEADER;
    *count = value;
  }
  *at = from;
  return *count >= layout->min_count && *count <= layout->max_count ? TAVREN_OK
                                                                    : TAVREN_ERROR_HEADER;
}

static tavren_status fail(tavren_file *file, tavren_status status, tavren_offset line,
                          tavren_offset offset) {
  file->error_line = line;
  file->error_offset = offset;
  return status;
}

/* The whole file once, line by line; `file` holds its source. */
static tavren_status parse(cursor *c, tavren_file *file) {
  const tavren_offset length = file->length;
  tavren_offset pos = 0, line_number = 0, at = 0;
  int next_kind = 0; /* the first kind the next header may open */
  for (;;) {
    line_span header;
    block_layout layout;
    bool found = false;
    tavren_block *block;
    int_least32_t count, lines, i;
    tavren_status status;
    int k;
    if (pos == length) return fail(file, TAVREN_ERROR_TRUNCATED, line_number + 1, pos);
    status = take_line(c, &pos, &header);
    ++line_number;
    if (status != TAVREN_OK) return fail(file, status, line_number, pos);
    if (byte_at(c, header.begin) != ';')
      return fail(file, TAVREN_ERROR_ORDER, line_number, header.begin);
    for (k = 0; k < TAVREN_BLOCK_KINDS && !found; ++k) {
      layout_of(k, &layout);
      found = begins_with(c, header, layout.header, &at);
    }
    if (!found) return fail(file, TAVREN_ERROR_HEADER, line_number, header.begin);
    /* Blocks in order, each once; the ones always written cannot be skipped. */
    if ((int)layout.kind < next_kind)
      return fail(file, TAVREN_ERROR_ORDER, line_number, header.begin);
    for (k = next_kind; k < (int)layout.kind; ++k) {
      block_layout skipped;
      layout_of(k, &skipped);
      if (skipped.required) return fail(file, TAVREN_ERROR_ORDER, line_number, header.begin);
    }
    status = header_count(c, header, at, &layout, &count, &at);
    if (status != TAVREN_OK) return fail(file, status, line_number, at);

    lines = layout.lines;
    if (lines == 0) {
      lines = count > 0 ? count + 1 : 0;
      /* A count of 0 stands both for no lines and for a range of one day. */
      if (count == 0 && pos < length && byte_at(c, pos) != ';') lines = 1;
    }
    block = &file->blocks[layout.kind];
    block->present = true;
    block->offset = pos;
    block->count = count;
    block->lines = lines;
    for (i = 0; i < lines; ++i) {
      line_span line;
      const int fields = i == 0 ? layout.first_fields : layout.fields;
      const int kept = layout.kind == TAVREN_BLOCK_START ? TAVREN_START_FIELDS : 0;
      if (pos == length) return fail(file, TAVREN_ERROR_TRUNCATED, line_number + 1, pos);
      status = take_line(c, &pos, &line);
      ++line_number;
      if (status != TAVREN_OK) return fail(file, status, line_number, pos);
      if (byte_at(c, line.begin) == ';')
        return fail(file, TAVREN_ERROR_ORDER, line_number, line.begin);
      status = take_numbers(c, line, fields, file->start, kept, -1, &at);
      if (status != TAVREN_OK) return fail(file, status, line_number, at);
    }
    next_kind = (int)layout.kind + 1;
    if (next_kind == TAVREN_BLOCK_KINDS) {
      if (pos != length) return fail(file, TAVREN_ERROR_TRAILING, line_number + 1, pos);
      return TAVREN_OK;
    }
  }
}

/* Empties `file` for a new source. */
static void clear(tavren_file *file) {
  int k;
  file->bytes = 0;
  file->read = 0;
  file->context = 0;
  file->length = 0;
  file->error_line = 0;
  file->error_offset = 0;
  for (k = 0; k < TAVREN_BLOCK_KINDS; ++k) {
    file->blocks[k].offset = 0;
    file->blocks[k].count = 0;
    file->blocks[k].lines = 0;
    file->blocks[k].present = false;
  }
  for (k = 0; k < TAVREN_START_FIELDS; ++k) file->start[k] = 0;
}

tavren_status tavren_parse(const char *bytes, size_t length, tavren_file *file) {
  cursor c;
  if (!file) return TAVREN_ERROR_ARGUMENT;
  clear(file);
  file->bytes = bytes;
  file->length = (tavren_offset)length;
  if (!bytes && length > 0) return TAVREN_ERROR_ARGUMENT;
#if SIZE_MAX > TAVREN_READER_MAX_LENGTH /* a 16-bit size_t never is */
  if (length > TAVREN_READER_MAX_LENGTH) return TAVREN_ERROR_TOO_LARGE;
#endif
  cursor_init(&c, file);
  return parse(&c, file);
}

tavren_status tavren_open(tavren_read_fn read, void *context, tavren_offset length,
                          tavren_file *file) {
  cursor c;
  tavren_status status;
  if (!file) return TAVREN_ERROR_ARGUMENT;
  clear(file);
  if (!read) return TAVREN_ERROR_ARGUMENT;
  file->read = read;
  file->context = context;
  file->length = length;
  if (length > TAVREN_READER_MAX_LENGTH) return TAVREN_ERROR_TOO_LARGE;
  cursor_init(&c, file);
  status = result(&c, parse(&c, file));
  if (status == TAVREN_ERROR_READ) {
    file->error_line = 0;
    file->error_offset = 0;
  }
  return status;
}

/* ---- Arithmetic ---- */

/* num / den rounded to the nearest integer, halves to the even one; den > 0. */
static int_least32_t divide_rounded(int_least32_t num, int_least32_t den) {
  int_least32_t q = num / den, r = num % den;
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
  int_least32_t start = 0, piece;
  tavren_offset pos;
  line_span line;
  cursor c;
  int day, j, n = 0;
  int_least16_t v;
  tavren_status status;
  if (!file || !sun || !tavren_date_valid(date)) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_SUN];
  if (!block->present) return TAVREN_ERROR_ABSENT;
  day = march_day(date);
  sun->march_day = day;
  sun->after_last = false;
  cursor_init(&c, file);
  pos = block->offset;
  status = take_line(&c, &pos, &line);
  for (j = 0; j < TAVREN_SUN_TIMES && status == TAVREN_OK; ++j) {
    status = next_number(&c, &line, TAVREN_SUN_TIMES, &n, &v);
    at[j] = v;
  }
  if (status == TAVREN_OK) status = line_end(&c, &line, TAVREN_SUN_TIMES, n);
  if (status != TAVREN_OK) return result(&c, status);
  /* The pieces in turn, each read a number at a time. */
  for (piece = 1; piece < block->lines; ++piece) {
    int_least32_t days;
    bool within;
    n = 0;
    status = take_line(&c, &pos, &line);
    if (status == TAVREN_OK) status = next_number(&c, &line, TAVREN_SUN_PIECE_FIELDS, &n, &v);
    if (status != TAVREN_OK) return result(&c, status);
    days = v;
    within = day <= start + days;
    for (j = 0; j < TAVREN_SUN_TIMES && status == TAVREN_OK; ++j) {
      status = next_number(&c, &line, TAVREN_SUN_PIECE_FIELDS, &n, &v);
      if (status != TAVREN_OK || days < 1) continue;
      at[j] += within ? divide_rounded((int_least32_t)v * (day - start), days) : v;
    }
    if (status == TAVREN_OK) status = line_end(&c, &line, TAVREN_SUN_PIECE_FIELDS, n);
    if (status != TAVREN_OK) return result(&c, status);
    if (days < 1) return result(&c, TAVREN_ERROR_VALUE);
    if (within) break;
    start += days;
  }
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
  const tavren_block *block = &c->file->blocks[TAVREN_BLOCK_DST];
  int_least16_t rules[TAVREN_DST_RULES][RULE_KEPT];
  tavren_offset pos = block->offset, at;
  int r;
  if (block->lines != TAVREN_DST_RULES) return TAVREN_ERROR_OUT_OF_RANGE;
  for (r = 0; r < TAVREN_DST_RULES; ++r) {
    line_span line;
    tavren_status status = take_line(c, &pos, &line);
    if (status == TAVREN_OK) {
      status = take_numbers(c, line, TAVREN_DST_FIELDS, rules[r], RULE_YEAR,
                            RULE_YEAR + year - TAVREN_FIRST_YEAR, &at);
    }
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
  tavren_offset pos;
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
  pos = block->offset;
  /* The entries in file order, a pair at a time; the first one after `now`
   * ends the search once its line has been read whole. */
  for (year = 0; year < block->lines; ++year) {
    int k, n = 0, next = -1;
    int_least16_t day = 0, minutes = 0;
    line_span line;
    tavren_status status = take_line(&c, &pos, &line);
    for (k = 0; k < TAVREN_SIGNS_PER_YEAR && status == TAVREN_OK; ++k) {
      int_least16_t d, m;
      status = next_number(&c, &line, TAVREN_SIGN_FIELDS, &n, &d);
      if (status == TAVREN_OK) status = next_number(&c, &line, TAVREN_SIGN_FIELDS, &n, &m);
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
    if (status == TAVREN_OK) status = line_end(&c, &line, TAVREN_SIGN_FIELDS, n);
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
  int_least16_t times[TAVREN_MOON_FIELDS];
  int_least32_t day;
  tavren_offset pos, at;
  line_span line;
  cursor c;
  tavren_status status;
  if (!file || !moon || !tavren_date_valid(date)) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_MOON];
  if (block->lines == 0) return TAVREN_ERROR_ABSENT;
  day = tavren_day_number(date);
  cursor_init(&c, file);
  status = find_line(&c, block, day - file->start[TAVREN_START_FIRST_DAY], hint, &pos);
  if (status == TAVREN_OK) status = take_line(&c, &pos, &line);
  if (status == TAVREN_OK) {
    status = take_numbers(&c, line, TAVREN_MOON_FIELDS, times, TAVREN_MOON_FIELDS, -1, &at);
  }
  status = result(&c, status);
  if (status != TAVREN_OK) return status;
  moon->rise = times[0];
  moon->set = times[1];
  moon->rise_at = moment_of(day, times[0]);
  moon->set_at = moment_of(day, times[1]);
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
