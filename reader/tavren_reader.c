/*
 * Reads a text data file held in memory and answers questions by date: sun times, daylight saving,
 * signs, and the Moon's rising and setting. tavren_parse must succeed first; it checks the lines
 * and records where each block begins and how many data lines it has, keeping only the start
 * block's numbers. Queries read the other numbers again from the same bytes, so the caller's
 * buffer must stay alive and unchanged as long as the tavren_file is used. Between these steps
 * dates travel as day numbers and times as minutes, and each failure comes back as a status.
 */
#include "tavren_reader.h"

#define MINUTES_PER_DAY 1440
/* The limit holds for both signs, so -32768 has no encoded form although a 16-bit value could hold
   it. */
#define ENCODABLE_MAX 32767
/* Digits are sixteen consecutive characters from '@' for 0 to 'O' for 15, and a sign ends the
   number: "AB+" is 1 * 16 + 2 = 18 and "AB-" is -18. */
#define FIRST_DIGIT '@'
#define LAST_DIGIT ('@' + 15)
#define MARCH_YEAR_DAYS 366 /* 0..365, 29 February last */

/* ---- Dates ---- */

/* Days from 1 March of year 0 of the proleptic Gregorian calendar, for the
 * years 1..9999: counted from a March, every leap day ends its year. */
static int_least32_t days_from_civil(int_least32_t y, int_least32_t m, int_least32_t d) {
  /* January and February belong to the year before, so January of year 1 gives 0 and the divisions
     below never meet a negative number. */
  const int_least32_t year = m <= 2 ? y - 1 : y;                             /* [0, 9999] */
  /* (153 * months since March + 2) / 5 is the number of days before the month: 0 for March, 31 for
     April, 61 for May, 306 for January. */
  const int_least32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; /* [0, 365] */
  return year * 365 + year / 4 - year / 100 + year / 400 + doy;
}

/* 31 December 1999, day number 0, as days_from_civil counts it. */
static int_least32_t day_zero(void) { return days_from_civil(1999, 12, 31); }

bool tavren_date_valid(tavren_date date) {
  static const signed char lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length;
  /* This must come before the table lookup, which relies on a month of 1..12. */
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  length = lengths[date.month - 1];
  if (date.month == 2 && (date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0))) {
    length = 29;
  }
  return date.day >= 1 && date.day <= length;
}

/* Does not check the date, so callers validate first; 1 January 2000 gives 1. march_day also
   passes 1 March of year 0, which tavren_date_valid refuses but the arithmetic handles. */
int_least32_t tavren_day_number(tavren_date date) {
  return days_from_civil(date.year, date.month, date.day) - day_zero();
}

/* The inverse of tavren_day_number, for days from 1 March of year 0 on; earlier ones would make z
   negative and the truncating divisions wrong. Day 1 gives z = 730425, era 4, doe 146037, yoe 399,
   doy 306 and mp 10, which is 1 January 2000. */
tavren_date tavren_date_of_day(int_least32_t day_number) {
  const int_least32_t z = day_number + day_zero(); /* days from 1 March of year 0 */
  /* The Gregorian calendar repeats every 400 years, which is 146097 days. */
  const int_least32_t era = z / 146097;
  const int_least32_t doe = z - era * 146097;                                      /* [0, 146096] */
  /* Takes out the leap days so that division by 365 yields the year. The last term matters on the
     final day alone: 146096 gives 145999 / 365 = 399, where 146000 would give 400. */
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

/* ---- Lines and numbers ---- */

typedef struct {
  size_t begin;  /* first byte */
  size_t dollar; /* its "$", just before CR LF */
} line_span;

/* Takes the line at *pos: bytes 0x20..0x7E, then "$" and CR LF. On success *pos
 * moves past its LF; on failure *pos is the offset at fault. */
static tavren_status take_line(const char *bytes, size_t length, size_t *pos, line_span *line) {
  size_t i = *pos;
  for (; i < length; ++i) {
    const unsigned char c = (unsigned char)bytes[i];
    if (c == '\r') {
      /* A CR counts as a line end only with LF right behind it; anywhere else it is a byte fault. */
      if (i + 1 < length && bytes[i + 1] == '\n') break;
      *pos = i;
      return TAVREN_ERROR_BYTE;
    }
    if (c == '\n') {
      *pos = i;
      return TAVREN_ERROR_LINE_END;
    }
    if (c < 0x20 || c > 0x7E) {
      *pos = i;
      return TAVREN_ERROR_BYTE;
    }
  }
  if (i == length) {
    *pos = i;
    return TAVREN_ERROR_TRUNCATED;
  }
  /* The first test refuses an empty line and also keeps bytes[i - 1] from reaching before the
     line, or before the buffer on the first one. A "$" earlier in the line passes here and is left
     to the header and number readers. */
  if (i == *pos || bytes[i - 1] != '$') {
    *pos = i;
    return TAVREN_ERROR_LINE_END;
  }
  line->begin = *pos;
  line->dollar = i - 1;
  *pos = i + 2;
  return TAVREN_OK;
}

/* The encoded number at *at, before `end`; *at moves past its sign. */
static tavren_status take_number(const char *bytes, size_t *at, size_t end, int_least16_t *value) {
  int_least32_t magnitude = 0; /* stops growing once past the domain */
  size_t i = *at;
  for (; i < end; ++i) {
    const char c = bytes[i];
    if (c == '+' || c == '-') {
      /* A lone "-" is zero, and a lone "+" is refused. */
      if ((c == '+' && i == *at) || magnitude > ENCODABLE_MAX) return TAVREN_ERROR_NUMBER;
      *value = (int_least16_t)(c == '+' ? magnitude : -magnitude);
      *at = i + 1;
      return TAVREN_OK;
    }
    /* Refusing a leading zero digit leaves each value a single spelling, so zero can be written
       only as "-". */
    if (c < FIRST_DIGIT || c > LAST_DIGIT || (i == *at && c == FIRST_DIGIT)) {
      *at = i;
      return TAVREN_ERROR_NUMBER;
    }
    /* The last step that can grow starts from at most 32767 and ends at 524287 or less, so a long
       run of digits cannot overflow. The range is judged when the sign arrives. */
    if (magnitude <= ENCODABLE_MAX) magnitude = magnitude * 16 + (c - FIRST_DIGIT);
  }
  *at = i;
  return TAVREN_ERROR_NUMBER;
}

/* Exactly `count` numbers in [from, line's "$"); `values` may be null to check
 * them only. On failure *at is the offset at fault. */
static tavren_status take_numbers(const char *bytes, line_span line, size_t from, int count,
                                  int_least16_t *values, size_t *at) {
  int n = 0;
  *at = from;
  while (*at < line.dollar) {
    int_least16_t v;
    const size_t begin = *at;
    const tavren_status status = take_number(bytes, at, line.dollar, &v);
    if (status != TAVREN_OK) return status;
    /* The surplus number is parsed before it is refused, so a malformed one reports its own fault.
       Stopping here also keeps `values` from being written past `count`. */
    if (n == count) {
      *at = begin;
      return TAVREN_ERROR_FIELDS;
    }
    if (values) values[n] = v;
    ++n;
  }
  return n == count ? TAVREN_OK : TAVREN_ERROR_FIELDS;
}

/* The numbers of data line `index` of a block that parse found sound, the
 * search starting at `hint` when it names a line of the block at or before
 * `index` (a hint that does not is ignored), and the hint left at the line
 * found. */
static tavren_status block_line_from(const tavren_file *file, const tavren_block *block,
                                     int_least32_t index, int count, int_least16_t *values,
                                     tavren_line_hint *hint) {
  size_t pos = block->offset, at;
  line_span line;
  int_least32_t i = 0;
  tavren_status status;
  /* An absent or empty block has no lines, so this refuses each index into it. */
  if (index < 0 || index >= block->lines) return TAVREN_ERROR_OUT_OF_RANGE;
  /* The LF test shows that the offset starts a line, not which line, so a hint must be kept to the
     file and block it was filled from. Index 0 is passed over because the block's own offset
     already names that line. */
  if (hint && hint->index > 0 && hint->index <= index && hint->index < block->lines &&
      hint->offset > block->offset && hint->offset < file->length &&
      file->bytes[hint->offset - 1] == '\n') {
    i = hint->index;
    pos = hint->offset;
  }
  for (; i < index; ++i) {
    /* Past a line in one scan for its LF: parse checked the bytes. */
    while (pos < file->length && file->bytes[pos] != '\n') ++pos;
    if (pos == file->length) return TAVREN_ERROR_TRUNCATED;
    ++pos;
  }
  /* Saved before take_line moves pos past the line. A later call for the same or a following index
     resumes here instead of at the block's start. */
  if (hint) {
    hint->index = index;
    hint->offset = pos;
  }
  status = take_line(file->bytes, file->length, &pos, &line);
  if (status != TAVREN_OK) return status;
  return take_numbers(file->bytes, line, line.begin, count, values, &at);
}

static tavren_status block_line(const tavren_file *file, const tavren_block *block,
                                int_least32_t index, int count, int_least16_t *values) {
  return block_line_from(file, block, index, count, values, NULL);
}

/* ---- Parsing ---- */

typedef struct {
  tavren_block_kind kind;
  const char *header;
  tavren_count_kind count;
  /* Inclusive bounds on the count in the header. */
  int_least32_t min_count, max_count;
  /* Data lines in the block, or 0 when the number follows from the header's count. */
  int_least32_t lines;
  /* Numbers on the first data line, and on each one after it. */
  int first_fields, fields;
  bool required;
} block_layout;

/* Expands the layout list into a table built once. The kind is the index, unchecked, so the rows
   must stand in the order of the kinds' values. */
static const block_layout *layout_of(int kind) {
#define TAVREN_ROW_(KIND, name, tag, header, count, min, max, lines, first, fields, required) \
  {TAVREN_BLOCK_##KIND, header, count, min, max, lines, first, fields, required},
  static const block_layout layouts[TAVREN_BLOCK_KINDS] = {TAVREN_BLOCK_LAYOUT(TAVREN_ROW_)};
#undef TAVREN_ROW_
  return &layouts[kind];
}

/* Whether the line begins with `text`; *after is the offset past it. */
static bool begins_with(const char *bytes, line_span line, const char *text, size_t *after) {
  size_t i = line.begin;
  for (; *text; ++text, ++i) {
    /* The bound stops a long text from being compared with bytes beyond this line. */
    if (i > line.dollar || bytes[i] != *text) return false;
  }
  *after = i;
  return true;
}

/* The count at the end of a header, between `from` and the "$". */
static tavren_status header_count(const char *bytes, line_span line, size_t from,
                                  const block_layout *layout, int_least32_t *count, size_t *at) {
  *at = from;
  *count = 0;
  if (layout->count == TAVREN_COUNT_NONE) {
    return from == line.dollar ? TAVREN_OK : TAVREN_ERROR_HEADER;
  }
  if (layout->count == TAVREN_COUNT_DECIMAL) {
    size_t i = from;
    /* A decimal count must have a digit and may not start with zero, so 0 itself is refused in
       this form. */
    if (i == line.dollar || bytes[i] == '0') return TAVREN_ERROR_HEADER;
    for (; i < line.dollar; ++i) {
      if (bytes[i] < '0' || bytes[i] > '9') {
        *at = i;
        return TAVREN_ERROR_HEADER;
      }
      /* Growth stops once the count exceeds the maximum, so extra digits cannot overflow it and
         the range test at the end still fails. */
      if (*count <= layout->max_count) *count = *count * 10 + (bytes[i] - '0');
    }
  } else {
    int_least16_t value;
    const tavren_status status = take_number(bytes, at, line.dollar, &value);
    if (status != TAVREN_OK) return status;
    /* The number must reach the "$"; anything between them damages the header. */
    if (*at != line.dollar) return TAVREN_ERROR_HEADER;
    *count = value;
  }
  *at = from;
  return *count >= layout->min_count && *count <= layout->max_count ? TAVREN_OK
                                                                    : TAVREN_ERROR_HEADER;
}

/* Lines are counted from 1 and offsets from 0, the latter being the byte at fault. */
static tavren_status fail(tavren_file *file, tavren_status status, size_t line, size_t offset) {
  file->error_line = line;
  file->error_offset = offset;
  return status;
}

/* Reads header by header, checking each block's lines before going on to the next. A block is
   marked present before its lines are checked, so after a failure the contents of `file` must not
   be used for queries. */
tavren_status tavren_parse(const char *bytes, size_t length, tavren_file *file) {
  size_t pos = 0, line_number = 0, at = 0;
  int next_kind = 0; /* the first kind the next header may open */
  int k;
  if (!file) return TAVREN_ERROR_ARGUMENT;
  file->bytes = bytes;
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
  if (!bytes && length > 0) return TAVREN_ERROR_ARGUMENT;
  if (length > TAVREN_READER_MAX_LENGTH) return TAVREN_ERROR_TOO_LARGE;

  for (;;) {
    line_span header;
    const block_layout *layout = 0;
    tavren_block *block;
    int_least32_t count, lines, i;
    tavren_status status;
    if (pos == length) return fail(file, TAVREN_ERROR_TRUNCATED, line_number + 1, pos);
    status = take_line(bytes, length, &pos, &header);
    ++line_number;
    if (status != TAVREN_OK) return fail(file, status, line_number, pos);
    if (bytes[header.begin] != ';')
      return fail(file, TAVREN_ERROR_ORDER, line_number, header.begin);
    /* The first layout whose text fits wins, so no header text may be the beginning of a later
       one. */
    for (k = 0; k < TAVREN_BLOCK_KINDS && !layout; ++k) {
      if (begins_with(bytes, header, layout_of(k)->header, &at)) layout = layout_of(k);
    }
    if (!layout) return fail(file, TAVREN_ERROR_HEADER, line_number, header.begin);
    /* Blocks in order, each once; the ones always written cannot be skipped. */
    if ((int)layout->kind < next_kind)
      return fail(file, TAVREN_ERROR_ORDER, line_number, header.begin);
    /* A missing block is noticed only here, when a later header passes over it. */
    for (k = next_kind; k < (int)layout->kind; ++k) {
      if (layout_of(k)->required) return fail(file, TAVREN_ERROR_ORDER, line_number, header.begin);
    }
    status = header_count(bytes, header, at, layout, &count, &at);
    if (status != TAVREN_OK) return fail(file, status, line_number, at);

    lines = layout->lines;
    if (lines == 0) {
      /* The count is one less than the number of lines: 30 stands for 31. */
      lines = count > 0 ? count + 1 : 0;
      /* A count of 0 stands both for no lines and for a range of one day. */
      if (count == 0 && pos < length && bytes[pos] != ';') lines = 1;
    }
    block = &file->blocks[layout->kind];
    block->present = true;
    block->offset = pos;
    block->count = count;
    block->lines = lines;
    for (i = 0; i < lines; ++i) {
      line_span line;
      const int fields = i == 0 ? layout->first_fields : layout->fields;
      /* Only the start block's numbers are stored; for the other blocks a null pointer makes
         take_numbers check without keeping. Each line fills the array from its beginning. */
      int_least16_t *values = layout->kind == TAVREN_BLOCK_START ? file->start : 0;
      if (pos == length) return fail(file, TAVREN_ERROR_TRUNCATED, line_number + 1, pos);
      status = take_line(bytes, length, &pos, &line);
      ++line_number;
      if (status != TAVREN_OK) return fail(file, status, line_number, pos);
      /* A header among the data lines means the block is short, which is reported as a matter of
         order and not as a malformed number. */
      if (bytes[line.begin] == ';') return fail(file, TAVREN_ERROR_ORDER, line_number, line.begin);
      status = take_numbers(bytes, line, line.begin, fields, values, &at);
      if (status != TAVREN_OK) return fail(file, status, line_number, at);
    }
    next_kind = (int)layout->kind + 1;
    /* Success is possible only after the block of the last kind, which must also end the file. */
    if (next_kind == TAVREN_BLOCK_KINDS) {
      if (pos != length) return fail(file, TAVREN_ERROR_TRAILING, line_number + 1, pos);
      return TAVREN_OK;
    }
  }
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
  /* The block is a line of broken segments: its first data line gives the times on 1 March, and
     each later one a length in days followed by the change in each time over that length. Whole
     pieces are added up until the one holding the day, which is interpolated. The result may be
     partly written when a failure is returned. */
  const tavren_block *block;
  int_least16_t row[TAVREN_SUN_PIECE_FIELDS];
  int_least32_t at[TAVREN_SUN_TIMES]; /* the times at the start of the piece */
  int_least32_t start = 0, piece;
  int day, j;
  tavren_status status;
  if (!file || !sun || !tavren_date_valid(date)) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_SUN];
  if (!block->present) return TAVREN_ERROR_ABSENT;
  day = march_day(date);
  sun->march_day = day;
  sun->after_last = false;
  status = block_line(file, block, 0, TAVREN_SUN_TIMES, row);
  if (status != TAVREN_OK) return status;
  for (j = 0; j < TAVREN_SUN_TIMES; ++j) at[j] = row[j];
  for (piece = 1; piece < block->lines; ++piece) {
    int_least32_t days;
    status = block_line(file, block, piece, TAVREN_SUN_PIECE_FIELDS, row);
    if (status != TAVREN_OK) return status;
    days = row[0];
    /* The length is a divisor below, and a piece of no length would not advance the search. */
    if (days < 1) return TAVREN_ERROR_VALUE;
    if (day <= start + days) {
      for (j = 0; j < TAVREN_SUN_TIMES; ++j) {
        /* With a change of 25 over 10 days, day 4 adds 100 / 10 = 10, and day 5 adds 12.5, rounded
           to the even 12. */
        at[j] += divide_rounded((int_least32_t)row[j + 1] * (day - start), days);
      }
      break;
    }
    /* Pieces hold changes, not times, so one that is passed still has to be added in full. */
    for (j = 0; j < TAVREN_SUN_TIMES; ++j) at[j] += row[j + 1];
    start += days;
  }
  /* A break leaves `piece` below the line count, so equality means the pieces ran out and the last
     times stand. With no pieces at all, 1 March itself is still covered, which is why the day is
     tested too. */
  sun->after_last = day > start && piece == block->lines;
  for (j = 0; j < TAVREN_SUN_TIMES; ++j) {
    /* Each number fits the file's range, but their sum need not. */
    if (!fits_file(at[j])) return TAVREN_ERROR_VALUE;
    sun->minutes[j] = (int_least16_t)at[j];
  }
  return TAVREN_OK;
}

/* ---- The daylight-saving block ---- */

typedef struct {
  int_least32_t moment; /* minutes of standard time from 0h of day number 0 */
  int offset;           /* what the clock adds afterwards, in minutes */
} dst_change;

/* The two changes of `year`, from the rule lines. */
static tavren_status dst_changes(const tavren_file *file, int year, dst_change changes[2]) {
  /* Both rules are read before either is worked out, because each change depends on the offset the
     other left behind. */
  int_least16_t rules[TAVREN_DST_RULES][TAVREN_DST_FIELDS];
  int r;
  for (r = 0; r < TAVREN_DST_RULES; ++r) {
    const tavren_status status =
        block_line(file, &file->blocks[TAVREN_BLOCK_DST], r, TAVREN_DST_FIELDS, rules[r]);
    if (status != TAVREN_OK) return status;
    if (rules[r][1] < 0 || rules[r][1] > 23 || rules[r][2] < 0 || rules[r][2] > 23) {
      return TAVREN_ERROR_VALUE;
    }
  }
  for (r = 0; r < TAVREN_DST_RULES; ++r) {
    const int_least16_t *rule = rules[r];
    const int_least16_t *other = rules[1 - r];
    /* A base day counted from 1 March plus the year's own adjustment. The index is valid only for
       years from TAVREN_FIRST_YEAR to TAVREN_LAST_YEAR, which tavren_dst_at ensures. */
    const int_least32_t day = (int_least32_t)rule[0] + rule[3 + year - TAVREN_FIRST_YEAR];
    const int shift = (rule[2] - rule[1]) * 60;
    /* What the clock already adds when this change arrives. With rules 2 to 3 and 3 to 2, it is 0
       for the first and 60 for the second. */
    const int before = other[2] > other[1] ? (other[2] - other[1]) * 60 : 0;
    tavren_date march;
    if (day < 0 || day >= MARCH_YEAR_DAYS) return TAVREN_ERROR_VALUE;
    /* 1 January is day 306: January and February count from the year before. */
    march.year = day < 306 ? year : year - 1;
    march.month = 3;
    march.day = 1;
    /* The rule's hour is clock time, so the offset then in force is taken off: a change at clock
       hour 3 under a 60 minute offset happens at 120 minutes of standard time. */
    changes[r].moment = (tavren_day_number(march) + day) * MINUTES_PER_DAY + rule[1] * 60 - before;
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
  tavren_status status;
  if (!file || !dst || !tavren_date_valid(date) || minute < 0 || minute >= MINUTES_PER_DAY) {
    return TAVREN_ERROR_ARGUMENT;
  }
  if (!file->blocks[TAVREN_BLOCK_DST].present) return TAVREN_ERROR_ABSENT;
  if (date.year < TAVREN_FIRST_YEAR || date.year > TAVREN_LAST_YEAR) {
    return TAVREN_ERROR_OUT_OF_RANGE;
  }
  status = dst_changes(file, date.year, changes);
  if (status != TAVREN_OK) return status;
  now = tavren_day_number(date) * MINUTES_PER_DAY + minute;
  /* The rules may stand in either order within the year, so both picks compare moments, not
     positions. A change applies from its own minute on. */
  for (r = 0; r < 2; ++r) {
    if (!last || changes[r].moment >= last->moment) last = &changes[r];
    if (changes[r].moment <= now && (!latest || changes[r].moment >= latest->moment)) {
      latest = &changes[r];
    }
  }
  /* Before the year's first change, the offset is the one its last change leaves, standing in for
     the end of the year before. This also gives the right state where daylight saving runs across
     New Year. */
  if (!latest) latest = last;
  dst->offset_minutes = latest->offset;
  dst->in_force = latest->offset > 0;
  /* Standard 23:30 with 60 minutes added is 1470, so the clock shows 0:30 with clock_day 1. Rule
     hours are at most 23, so the sum never reaches a second midnight. */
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
  /* Walks the entries in time order to the first one after the moment asked for; that is the next
     sign, and the one before it is in force. The answer therefore needs an entry on both sides. */
  const tavren_block *block;
  int_least16_t pairs[TAVREN_SIGN_FIELDS];
  int_least32_t now, year;
  bool first = true;
  if (!file || !sign || !tavren_date_valid(date) || minute < 0 || minute >= MINUTES_PER_DAY) {
    return TAVREN_ERROR_ARGUMENT;
  }
  block = &file->blocks[TAVREN_BLOCK_SIGNS];
  if (!block->present) return TAVREN_ERROR_ABSENT;
  now = tavren_day_number(date);
  /* Needed before the multiplication: day numbers near year 9999 times 1440 would overflow 32
     bits. */
  if (!day_in_file_range(now)) return TAVREN_ERROR_OUT_OF_RANGE;
  now = now * MINUTES_PER_DAY + minute;
  for (year = 0; year < block->lines; ++year) {
    int k;
    const tavren_status status = block_line(file, block, year, TAVREN_SIGN_FIELDS, pairs);
    if (status != TAVREN_OK) return status;
    for (k = 0; k < TAVREN_SIGNS_PER_YEAR; ++k) {
      const int_least32_t entry = (int_least32_t)pairs[2 * k] * MINUTES_PER_DAY + pairs[2 * k + 1];
      /* Strictly later, so a sign is already in force at the minute of its own entry. */
      if (entry > now) {
        if (first) return TAVREN_ERROR_OUT_OF_RANGE; /* before the first entry */
        sign->next = moment_of(pairs[2 * k], pairs[2 * k + 1]);
        sign->next_sign = k;
        /* Adding the full cycle before subtracting keeps the value from going negative: ahead of
           entry 0 the last sign is in force. */
        sign->sign = (k + TAVREN_SIGNS_PER_YEAR - 1) % TAVREN_SIGNS_PER_YEAR;
        return TAVREN_OK;
      }
      first = false;
    }
  }
  return TAVREN_ERROR_OUT_OF_RANGE; /* from the last entry on */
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

/* For successive dates, pass the same hint so that each call resumes where the last one stopped. A
   date before the hinted line is searched from the block's start, and a zeroed hint serves for the
   first call. */
tavren_status tavren_moon_times_from(const tavren_file *file, tavren_date date, tavren_moon *moon,
                                     tavren_line_hint *hint) {
  const tavren_block *block;
  int_least16_t times[TAVREN_MOON_FIELDS];
  int_least32_t day;
  tavren_status status;
  if (!file || !moon || !tavren_date_valid(date)) return TAVREN_ERROR_ARGUMENT;
  block = &file->blocks[TAVREN_BLOCK_MOON];
  if (block->lines == 0) return TAVREN_ERROR_ABSENT;
  day = tavren_day_number(date);
  /* A date before the first day gives a negative index and one past the end too large an index;
     block_line_from refuses both as out of range. */
  status = block_line_from(file, block, day - file->start[TAVREN_START_FIRST_DAY],
                           TAVREN_MOON_FIELDS, times, hint);
  if (status != TAVREN_OK) return status;
  moon->rise = times[0];
  moon->set = times[1];
  /* The stored minutes may fall outside the day: 1500 becomes 1:00 on the next date with rise_day
     1, and -20 becomes 23:40 on the date before with rise_day -1. */
  moon->rise_at = moment_of(day, times[0]);
  moon->set_at = moment_of(day, times[1]);
  moon->rise_day = (int)(tavren_day_number(moon->rise_at.date) - day);
  moon->set_day = (int)(tavren_day_number(moon->set_at.date) - day);
  return TAVREN_OK;
}

/* Returns string literals, which the caller must neither change nor free. */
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
  }
  /* Reached when the value matches none of the cases, so the caller gets a text for any number. */
  return "an unknown status";
}
