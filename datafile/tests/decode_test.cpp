// Reading data files back: the two reference files, every block's layout, the
// faults a damaged file is refused for, and what the values mean as dates.
#include "datafile/decode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "datafile/dst_block.h"
#include "datafile/encode.h"
#include "datafile/encoding.h"
#include "datafile/meanings.h"
#include "datafile/read_file.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;

// An empty read is recorded as a failure under the file's name but does not stop the test, so the
// caller goes on with the empty string.
std::string Reference(const char* name) {
  const std::string bytes = testing::ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

// Every option off: the start block and the Moon header with a count of 0.
const std::string StartBlock = "; INITS$\r\nBCJB+BE@O+BCJB+CL+AO@+DAE+ACO+DLK+BH-BD+O+$\r\n";
// The "-" before "$" is the encoded day count 0, written straight after the header text. With a
// count of 0 one Moon line may follow or none, so this header alone closes a valid file.
const std::string MoonOff = ";MOONS TotRise(3)|TotSet(3)-$\r\n";
const std::string OptionsOff = StartBlock + MoonOff;

// A sun block of one piece, and the daylight-saving block of the default rules.
const std::string SunBlock =
    ";SUN DATA;Linear Aprox IdusChange(4)|Change1(4)|...|ChangeN(4);1$\r\n"
    "AFC+AGC+AHC+AJC+AKN+CA@+DFA+DGM+DIM+DJM+DKM+$\r\n"
    "AFN+A+B+C+D+E+F+G+H+I+J+K+$\r\n";
// A rule line holds 34 numbers: base day, hour, new hour and 31 yearly offsets for 2000 to 2030.
// "AH+B+C+" is 1*16+8 = 24, then 2 and 3; the first offset "A+" makes it day 25 counted from 1
// March, which is 26 March 2000.
const std::string DstBlock =
    ";DST BaseIdus(3)|HStart(1)|HEnd(1)|IdusY2000(1)|...|IdusY2030(1)$\r\n"
    "AH+B+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+A+F+E+D+C+A+-F+$\r\n"
    "NN+C+B+D+C+B+A+F+E+D+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+$\r\n";

// `text` with the first `from` replaced by `to`; the test fails if it is missing.
std::string Damaged(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" to damage";
  // Text that lacks `from` comes back unchanged after the failure is recorded, because replace()
  // would throw on npos.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Replaces every occurrence. The search resumes behind the inserted text, so a replacement that
// itself contains `from` is not replaced again.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  // Reserved in one go because the long-line cases below build strings of about 3 MB.
  all.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The first `lines` lines of a file, with their line ends.
std::string FirstLines(const std::string& text, int lines) {
  std::size_t end = 0;
  // find() stops at the CR and the 2 steps over CR LF to the start of the next line. The text must
  // hold at least `lines` line ends, since npos + 2 would wrap round to 1.
  for (int i = 0; i < lines; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

// Runs the whole domain through the encoder and back, so the two directions cannot drift apart for
// any single value.
TEST(ReadEncodedNumber, ReadsWhatEncodeNumberWrites) {
  for (int v = EncodableMin; v <= EncodableMax; ++v) {
    const std::string text = EncodeNumber(static_cast<Int16>(v));
    // Length has to count the digits and the sign but nothing of the "A+" behind them, as a caller
    // reading a line uses it to find the next number.
    const EncodedNumber n = ReadEncodedNumber(text + "A+");  // stops after the first sign
    ASSERT_EQ(n.Value, v);
    ASSERT_EQ(n.Length, text.size()) << v;
    ASSERT_EQ(DecodeNumber(text), v);
  }
}

// The offset points at the byte that cannot be accepted: for "AB" that is 2, the end of the text,
// where a sign should stand. A number that is too large or begins with "@" is reported at its
// start, 0.
TEST(ReadEncodedNumber, RefusesTextOutsideTheEncoding) {
  struct Case {
    const char* text;
    std::size_t offset;
    const char* problem;
  };
  // "H@@@" is 8*4096 = 32768, one past the largest magnitude. It is refused with "-" too, although
  // -32768 fits 16 bits, because the domain is the same on both sides of zero. The last case has
  // far more digits than any integer type holds, so the range must be checked without overflowing,
  // and its text is cut short in the message.
  const Case cases[] = {
      {"", 0, "a number is missing"},
      {"AB", 2, "the digits have no sign (\"+\" or \"-\")"},
      {"AP+", 1, "\"P\" is neither a digit (\"@\" to \"O\") nor a sign (\"+\" or \"-\")"},
      {"A?+", 1, "\"?\" is neither a digit (\"@\" to \"O\") nor a sign (\"+\" or \"-\")"},
      {"A\t+", 1, "byte 0x09 is neither a digit (\"@\" to \"O\") nor a sign (\"+\" or \"-\")"},
      {"+", 0, "\"+\" without digits: zero is written \"-\" alone"},
      {"@-", 0, "a leading \"@\": numbers are written without leading zero digits"},
      {"@A+", 0, "a leading \"@\": numbers are written without leading zero digits"},
      {"H@@@-", 0, "the number \"H@@@-\" is outside -32767..32767"},  // -32768
      {"H@@@+", 0, "the number \"H@@@+\" is outside -32767..32767"},
      {"AOOOOOOOOOOOOOOOOOOO+", 0, "the number \"AOOOOOOOOOOO...\" is outside -32767..32767"},
  };
  for (const Case& c : cases) {
    try {
      ReadEncodedNumber(c.text);
      ADD_FAILURE() << "accepted \"" << c.text << "\"";
    } catch (const NumberFormatError& e) {
      EXPECT_EQ(e.Offset(), c.offset) << c.text;
      EXPECT_STREQ(e.what(), c.problem) << c.text;
    }
  }
  // DecodeNumber takes one number that fills the whole text, unlike ReadEncodedNumber, which stops
  // after the first sign.
  EXPECT_THROW(DecodeNumber("A+B+"), NumberFormatError);
}

// Pins the meaning of the fields to values taken from the letters themselves. A round trip alone
// would not notice two fields swapped in both the reader and the writer.
TEST(DecodeDataFile, DefaultReferenceFile) {
  const std::string bytes = Reference("default-2024-12-21.txt");
  const DecodedDataFile f = DecodeDataFile(bytes);
  // The values below are worked out by hand from the file's letters.
  EXPECT_EQ(f.Start, (StartLine{9122, 9487, 9122, 60, 496, 1045, 319, 1227, -40, 36, 15}));
  EXPECT_EQ(DateOfDay(f.Start.StartDay), 2024y / December / 21);
  EXPECT_EQ(DateOfDay(f.Start.EndDay), 2025y / December / 21);

  ASSERT_TRUE(f.Sun.has_value());
  EXPECT_EQ(f.Sun->SegmentCount, 15);
  // 15 pieces give 16 rows, because row 0 holds the starting minutes. Its line has 11 numbers and
  // no length, so the row's first field is 0.
  ASSERT_EQ(f.Sun->Rows.size(), 16u);
  // "AFC+AGC+AHC+AJC+AKN+CA@+DFA+DGM+DIM+DJM+DKM+$" and "BF+DD-DB-DA-CO-CO-J-BJ+BJ+BL+BN+BO+$"
  EXPECT_EQ(f.Sun->Rows[0],
            (SegmentRow{0, 355, 371, 387, 419, 446, 784, 1121, 1149, 1181, 1197, 1213}));
  // From row 1 on, the first field is the length of the piece in days and the rest are changes,
  // not times: after 38 days the first column stands at 355 - 68 = 287 minutes.
  EXPECT_EQ(f.Sun->Rows[1], (SegmentRow{38, -68, -66, -65, -63, -63, -10, 42, 42, 44, 46, 47}));

  ASSERT_TRUE(f.Dst.has_value());
  // Days are counted from 1 March, so 24 is 25 March and 238 is 25 October. The offset for a year
  // is added to that: 238 + 4 is 29 October 2000.
  EXPECT_EQ((*f.Dst)[0].BaseDay, 24);
  EXPECT_EQ((*f.Dst)[0].AtHour, 2);
  EXPECT_EQ((*f.Dst)[0].NewHour, 3);
  EXPECT_EQ((*f.Dst)[1].BaseDay, 238);
  EXPECT_EQ((*f.Dst)[1].Offsets[0], 4);
  EXPECT_EQ((*f.Dst)[1].Offsets[TableYears - 1], 2);

  ASSERT_TRUE(f.Signs.has_value());
  // "E@+AOB+": longitude 0 of 2000 at day 80, minute 498 (zone included).
  EXPECT_EQ((*f.Signs)[0][0].Day, 80);
  // "AOB+" is 1*256 + 15*16 + 2 = 498, which is 08:18.
  EXPECT_EQ((*f.Signs)[0][0].Minutes, 498);

  EXPECT_EQ(f.MoonCount, 365);
  // The day count is the difference between the end and start days, 9487 - 9122 = 365. Both ends
  // have a line, hence one line more than the count.
  ASSERT_EQ(f.Moon.size(), 366u);
  EXPECT_EQ(f.Moon.front(), (MoonLine{1436, 739}));  // "EIL+BNC+$"
  EXPECT_EQ(f.Moon.back(), (MoonLine{581, 1109}));   // "BDE+DEE+$"

  // Encoding the result must give back the same bytes, which shows that decoding dropped nothing
  // from the file.
  EXPECT_EQ(EncodeDataFile(f), bytes);
}

// Covers what the default file does not: a zone of 600 minutes, the opposite signs of the two sine
// figures, and a sun block with 14 pieces instead of 15.
TEST(DecodeDataFile, SouthernReferenceFile) {
  const std::string bytes = Reference("south-2024-12-21.txt");
  const DecodedDataFile f = DecodeDataFile(bytes);
  EXPECT_EQ(f.Start.ZoneMinutes, 600);
  // The June day is the short one: its sine figure is positive, December's negative.
  EXPECT_GT(f.Start.JuneSine, 0);
  EXPECT_LT(f.Start.DecemberSine, 0);
  ASSERT_TRUE(f.Sun.has_value());
  EXPECT_EQ(f.Sun->SegmentCount, 14);
  ASSERT_TRUE(f.Dst.has_value());
  ASSERT_TRUE(f.Signs.has_value());
  EXPECT_EQ(f.Moon.front(), (MoonLine{1401, 610}));  // "EGI+BFB+$", worked out by hand
  EXPECT_EQ(f.Moon.size(), 366u);
  EXPECT_EQ(EncodeDataFile(f), bytes);
}

// The sun, daylight-saving and sign blocks may be left out, but the start and Moon blocks stand in
// every case here. Encoding again must also keep a Moon line that a count of 0 allows but does not
// require.
TEST(DecodeDataFile, BlocksAndMoonLineCountsThatAreAllowed) {
  struct Case {
    const char* name;
    std::string bytes;
    bool sun, dst;
    int moonLines;
  };
  // A positive count n needs n + 1 Moon lines: "B+" is 2 and brings three. A count of 0 goes with
  // one line or none, and a negative one such as "E-" = -5 with none. In the last line, "-CL-" is
  // two numbers, 0 and -60, since a lone "-" is already complete.
  const Case cases[] = {
      {"every option off", OptionsOff, false, false, 0},
      {"one-day range", StartBlock + ";MOONS TotRise(3)|TotSet(3)-$\r\nEIL+BNC+$\r\n", false, false,
       1},
      {"end five days before the start", StartBlock + ";MOONS TotRise(3)|TotSet(3)E-$\r\n", false,
       false, 0},
      {"sun and daylight-saving blocks", StartBlock + SunBlock + DstBlock + MoonOff, true, true, 0},
      {"three days", StartBlock + ";MOONS TotRise(3)|TotSet(3)B+$\r\nA+B+$\r\nC+D+$\r\n-CL-$\r\n",
       false, false, 3},
  };
  for (const Case& c : cases) {
    const DecodedDataFile f = DecodeDataFile(c.bytes);
    EXPECT_EQ(f.Sun.has_value(), c.sun) << c.name;
    EXPECT_EQ(f.Dst.has_value(), c.dst) << c.name;
    EXPECT_FALSE(f.Signs.has_value()) << c.name;
    EXPECT_EQ(static_cast<int>(f.Moon.size()), c.moonLines) << c.name;
    EXPECT_EQ(EncodeDataFile(f), c.bytes) << c.name;
  }
}

// A refusal has to name the exact place and reason, so the cases compare line, column and message
// text. Changing the wording of a message in the decoder means changing it here.
TEST(DecodeDataFile, DamagedFilesAreRefusedWithTheirPosition) {
  const std::string reference = Reference("default-2024-12-21.txt");
  const std::string full = StartBlock + SunBlock + DstBlock + MoonOff;
  struct Case {
    const char* name;
    std::string bytes;
    // Both count from 1, and columns count bytes. Something missing is reported one past the last
    // byte present: the start line without its "$" is 42 bytes long, so the column is 43.
    int line, column;
    std::string problem;
  };
  // Most cases make one change to a valid file, so that a single rule is broken. Where several
  // could apply, the order of the checks decides: the line of 1.5 million numbers with a "$" in
  // the middle is refused for that "$" at column 3,000,001, not for its 12th number at column 23.
  // These lines are longer than ReadDataFile's limit, so the decoder itself must cope with them.
  const Case cases[] = {
      {"empty file", "", 1, 1, "the file is empty"},
      {"missing \"$\"", Damaged(OptionsOff, "O+$", "O+"), 2, 43,
       "the line does not end with \"$\""},
      {"missing \"$\" on a header", Damaged(OptionsOff, "; INITS$", "; INITS"), 1, 8,
       "the line does not end with \"$\""},
      {"LF-only line ends", Replaced(OptionsOff, "\r\n", "\n"), 1, 9,
       "a line feed alone ends this line; lines end with CR LF"},
      {"CR without LF", Damaged(OptionsOff, "CL+", "CL+\r"), 2, 19,
       "a carriage return without a line feed after it"},
      {"byte beyond ASCII", Damaged(OptionsOff, "DAE+", "DA\xC3\x89+"), 2, 25,
       "byte 0xC3 is not plain ASCII"},
      {"control byte", Damaged(OptionsOff, "MOONS", "MO\tNS"), 3, 4,
       "byte 0x09 is a control character, not printable ASCII"},
      {"digit outside the alphabet", Damaged(OptionsOff, "BCJB+", "BCPB+"), 2, 3,
       "\"P\" is neither a digit (\"@\" to \"O\") nor a sign (\"+\" or \"-\")"},
      {"decimal digit", Damaged(OptionsOff, "BD+", "B4+"), 2, 39,
       "\"4\" is neither a digit (\"@\" to \"O\") nor a sign (\"+\" or \"-\")"},
      {"doubled sign", Damaged(OptionsOff, "CL+", "CL++"), 2, 19,
       "\"+\" without digits: zero is written \"-\" alone"},
      {"leading \"@\"", Damaged(OptionsOff, "CL+", "@CL+"), 2, 16,
       "a leading \"@\": numbers are written without leading zero digits"},
      {"value beyond 16 bits", Damaged(OptionsOff, "CL+", "H@@@+"), 2, 16,
       "the number \"H@@@+\" is outside -32767..32767"},
      {"digits without a sign", Damaged(OptionsOff, "O+$", "O$"), 2, 42,
       "the digits have no sign (\"+\" or \"-\")"},
      {"\"$\" inside a line", Damaged(OptionsOff, "BH-", "BH-$"), 2, 38,
       "a \"$\" before the end of the line"},
      {"short start line", Damaged(OptionsOff, "O+$", "$"), 2, 41,
       "the start line ends after 10 numbers; it holds 11"},
      {"long start line", Damaged(OptionsOff, "O+$", "O+A+$"), 2, 43,
       "a 12th number: the start line holds 11 numbers"},
      {"short Moon line", StartBlock + ";MOONS TotRise(3)|TotSet(3)-$\r\nEIL+$\r\n", 4, 5,
       "a Moon line ends after 1 number; it holds 2"},
      {"short rule line", Damaged(full, "D+C+B+$", "D+C+$"), 8, 64,
       "a rule line ends after 33 numbers; it holds 34"},
      {"sun count above the pieces", Damaged(full, ";1$", ";2$"), 6, 1,
       "a header where piece 2 of the 2 that the sun header announces should stand"},
      {"sun count below the pieces", Damaged(reference, ";15$", ";14$"), 19, 1,
       "a data line where a block header should stand (the sun block ends after the 14 pieces "
       "that its header announces)"},
      {"sun count of 0", Damaged(full, ";1$", ";0$"), 3, 64,
       "the sun header's count of pieces begins with \"0\""},
      {"sun count of 20", Damaged(full, ";1$", ";20$"), 3, 64,
       "the sun header's count of pieces 20 is outside 1..19"},
      {"sun count missing", Damaged(full, ";1$", ";$"), 3, 64,
       "the sun header's count of pieces (decimal digits) is missing"},
      {"sun count not decimal", Damaged(full, ";1$", ";1A$"), 3, 65,
       "\"A\" is not a decimal digit of the sun header's count of pieces"},
      {"block out of order", StartBlock + DstBlock + SunBlock + MoonOff, 6, 1,
       "the sun block comes after the daylight-saving block; the blocks go start, sun, "
       "daylight-saving, sign, Moon"},
      {"block twice", StartBlock + DstBlock + DstBlock + MoonOff, 6, 1,
       "a second daylight-saving block"},
      {"Moon block before another block", StartBlock + MoonOff + DstBlock, 4, 1,
       "text after the Moon block, which holds one line at most for a day count of 0"},
      {"file begins with another block", SunBlock + DstBlock + MoonOff, 1, 1,
       "the file must begin with the start block's header \"; INITS$\""},
      {"header text differs", Damaged(full, "HStart(1)", "HStart(2)"), 6, 25,
       "the daylight-saving block's header reads "
       "\";DST BaseIdus(3)|HStart(1)|HEnd(1)|IdusY2000(1)|...|IdusY2030(1)$\"; it differs here"},
      {"text after a header", Damaged(OptionsOff, "; INITS$", "; INITS$A+$"), 1, 9,
       "text after the header: the start block's header reads \"; INITS$\""},
      {"unknown header", Damaged(OptionsOff, ";MOONS", ";MARS"), 3, 1,
       "an unknown block header; the blocks are \"; INITS\", \";SUN DATA\", \";DST\", "
       "\";SIGNS\" and \";MOONS\""},
      {"Moon count with text after it", Damaged(OptionsOff, "TotSet(3)-$", "TotSet(3)-A+$"), 3, 29,
       "text after the Moon header's day count"},
      {"Moon count not a number", Damaged(OptionsOff, "TotSet(3)-$", "TotSet(3)$"), 3, 28,
       "the Moon header's day count: a number is missing"},
      {"trailing text", reference + "A+B+$\r\n", 422, 1,
       "text after the Moon block, which ends with the 366 lines its day count 365 announces"},
      {"trailing empty line", reference + "\r\n", 422, 1,
       "text after the Moon block, which ends with the 366 lines its day count 365 announces"},
      {"a second line for a count of 0",
       StartBlock + ";MOONS TotRise(3)|TotSet(3)-$\r\nA+B+$\r\nA+B+$\r\n", 5, 1,
       "text after the Moon block, which holds one line at most for a day count of 0"},
      {"a line for a negative count", StartBlock + ";MOONS TotRise(3)|TotSet(3)E-$\r\nA+B+$\r\n", 4,
       1, "text after the Moon block, which holds no lines for a negative day count (-5)"},
      {"truncated inside the Moon block", FirstLines(reference, 155), 156, 1,
       "the file ends where Moon line 101 of the 366 that the day count 365 announces should "
       "stand"},
      {"truncated inside a line", reference.substr(0, reference.size() - 4), 421, 8,
       "the file ends inside this line (no CR LF)"},
      {"truncated between CR and LF", reference.substr(0, reference.size() - 1), 421, 10,
       "a carriage return without a line feed after it"},
      {"truncated inside the sign block", FirstLines(reference, 30), 31, 1,
       "the file ends where the line of 2007 of the sign block should stand"},
      {"no Moon block", StartBlock, 3, 1, "the file ends before the Moon block"},
      {"start line missing", "; INITS$\r\n", 2, 1,
       "the file ends where the start line should stand"},
      {"start line of 1.6 million numbers", "; INITS$\r\n" + Repeated("A+", 1'600'000) + "$\r\n", 2,
       23, "a 12th number: the start line holds 11 numbers"},
      {"\"$\" after 3 MB of a line",
       "; INITS$\r\n" + Repeated("A+", 1'500'000) + "$A+$\r\n" + MoonOff, 2, 3'000'001,
       "a \"$\" before the end of the line"},
  };
  for (const Case& c : cases) {
    try {
      // Only a DecodeError is caught. A NumberFormatError from inside a line must arrive as a
      // DecodeError, with its offset turned into a column; if it came through as it was, the test
      // would fail.
      DecodeDataFile(c.bytes);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const DecodeError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.name;
      EXPECT_EQ(e.Column(), c.column) << c.name;
      EXPECT_EQ(e.Problem(), c.problem) << c.name;
      // what() is the "line:column: problem" form, built from the same three values as the
      // accessors.
      EXPECT_EQ(std::string(e.what()),
                std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + c.problem)
          << c.name;
    }
  }
}

TEST(ReadDataFile, ReadsAFileWholeAndSaysWhyItCannot) {
  const testing::TempFolder folder;
  const std::string reference = Reference("default-2024-12-21.txt");
  testing::WriteFile(folder / "ZAstro1.txt", reference);
  // Reading returns the bytes as they are; judging their content is left to DecodeDataFile.
  EXPECT_EQ(ReadDataFile((folder / "ZAstro1.txt").string()), reference);

  // Gives the error's message, or "read" if nothing was thrown, so that a file wrongly accepted
  // shows up as a plain mismatch.
  const auto problem = [](const std::filesystem::path& path) -> std::string {
    try {
      ReadDataFile(path.string());
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "read";
  };
  const std::string missing = (folder / "missing.txt").string();
  EXPECT_EQ(problem(missing), "cannot open " + missing + ": No such file or directory");
  EXPECT_EQ(problem(folder.Path()), folder.Path().string() + " is a folder, not a file");

  // Sparse: refused from its size, before 2 GB of memory are asked for.
  const std::filesystem::path large = folder / "large.txt";
  testing::WriteFile(large, reference);
  // 2 << 30 is 2,147,483,648 bytes. Growing a file this way fills it with zeros that need not take
  // up disk space.
  std::filesystem::resize_file(large, std::uintmax_t{2} << 30);
  EXPECT_EQ(problem(large), "cannot read " + large.string() +
                                ": it is larger than 1048576 bytes, which no data file is");
  // The limit is inclusive: a file of exactly 1,048,576 bytes is still read. Its content is the
  // reference followed by zero bytes, which reading does not mind.
  std::filesystem::resize_file(large, MaxDataFileBytes);
  EXPECT_EQ(ReadDataFile(large.string()).size(), MaxDataFileBytes);

  // A stream has no size to go by: refused once it gives one byte more.
  const std::filesystem::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO waits until the other end is opened too, so writing on this thread would hang
  // before the reader could start. One byte over the limit is the shortest stream that must be
  // refused.
  std::thread writer([&fifo] { testing::WriteFile(fifo, std::string(MaxDataFileBytes + 1, 'A')); });
  EXPECT_EQ(problem(fifo), "cannot read " + fifo.string() +
                               ": it is larger than 1048576 bytes, which no data file is");
  // The thread has to be joined before it goes out of scope, because destroying a joinable
  // std::thread ends the program.
  writer.join();

  const std::filesystem::path locked = folder / "locked.txt";
  testing::WriteFile(locked, reference);
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  if (::geteuid() != 0) {  // root reads it all the same
    EXPECT_EQ(problem(locked), "cannot open " + locked.string() + ": Permission denied");
  }
}

// Shows that values which make no sense for a calendar still decode, encode and convert without an
// error. The range check belongs to the encoding, not to the meaning of a field.
TEST(DecodeDataFile, ExtremeValuesDecodeAndMeanSomething) {
  // Every number at the end of the encoding's domain, alternating in sign.
  std::string bytes = "; INITS$\r\n";
  // "GOOO" is 7*4096 + 15*256 + 15*16 + 15 = 32767. Even positions get "+" and odd ones "-",
  // starting afresh with each line, so a line's first number is always 32767.
  const auto line = [&bytes](int count) {
    for (int i = 0; i < count; ++i) bytes += i % 2 ? "GOOO-" : "GOOO+";
    bytes += "$\r\n";
  };
  line(StartLineFields);
  bytes += ";SUN DATA;Linear Aprox IdusChange(4)|Change1(4)|...|ChangeN(4);19$\r\n";
  line(SunFirstRowFields);
  // 19 pieces is the most a header may announce, so the block is at its longest as well.
  for (int r = 0; r < SunMaxSegments; ++r) line(SunRowFields);
  bytes += std::string(DstHeaderLine) + "\r\n";
  line(DstRuleFields);
  line(DstRuleFields);
  bytes += std::string(SignsHeaderLine) + "\r\n";
  for (int y = 0; y < TableYears; ++y) line(SignYearFields);
  // The count "A+" is 1, which calls for the two lines that follow.
  bytes += std::string(MoonHeaderPrefix) + "A+$\r\n";
  line(MoonLineFields);
  line(MoonLineFields);

  const DecodedDataFile f = DecodeDataFile(bytes);
  EXPECT_EQ(EncodeDataFile(f), bytes);
  EXPECT_EQ(DateOfDay(f.Start.StartDay), 2089y / September / 16);
  EXPECT_EQ(DateOfDay(-32767), 1910y / April / 15);
  // The base day is at position 0 and is 32767; the offset for 2030 is at position 3 + 30 = 33,
  // which is odd, so it is -32767. They cancel out and leave 1 March.
  EXPECT_EQ(DstChangeDate((*f.Dst)[0], LastTableYear),
            year_month_day{sys_days{2030y / March / 1} + days{32767 - 32767}});
  // One break for the start and one after each of the 19 pieces. The day numbers add up to 19 *
  // 32767 and more, far beyond 16 bits.
  EXPECT_EQ(SunBreaks(*f.Sun).size(), 20u);
}

// Sends a rule through the block writer and the decoder, then compares the date for each table
// year with the one the rule gives directly.
TEST(DstChangeDate, GivesBackTheDatesOfTheRules) {
  struct Case {
    const char* name;
    ClockRule rule;
  };
  // January and February are the delicate months: counted from 1 March they come last, with 1
  // January as day 306 and 29 February as day 365, yet the date must fall in the year asked for.
  const Case cases[] = {
      {"last Sunday of March", {LastOccurrence, 7, 3, 2, 3}},
      {"last Sunday of October", {LastOccurrence, 7, 10, 3, 2}},
      {"first Monday of January", {1, 1, 1, 1, 2}},
      {"last Sunday of February, the leap day in 2004", {LastOccurrence, 7, 2, 2, 3}},
      {"fourth Saturday of February", {4, 6, 2, 2, 3}},
      {"last Friday of December", {LastOccurrence, 5, 12, 23, 0}},
      {"first Sunday of March", {1, 7, 3, 0, 1}},
  };
  for (const Case& c : cases) {
    GenerationSettings s;
    // A block always holds two rule lines, so both rules are set although only the first is read
    // back.
    s.DstRules[0] = s.DstRules[1] = c.rule;
    DataFile file = DataFile::InMemory();
    WriteDstBlock(file, s);
    const DecodedDataFile f = DecodeDataFile(StartBlock + file.Contents() + MoonOff);
    ASSERT_TRUE(f.Dst.has_value()) << c.name;
    const DstLine& line = (*f.Dst)[0];
    EXPECT_EQ(line.AtHour, c.rule.Hour) << c.name;
    EXPECT_EQ(line.NewHour, c.rule.NewHour) << c.name;
    for (int y = FirstTableYear; y <= LastTableYear; ++y) {
      EXPECT_EQ(DstChangeDate(line, y), c.rule.ChangeDate(y)) << c.name << " " << y;
    }
  }
  // The offsets cover 2000 to 2030 only, so a year on either side has nothing to look up and is
  // refused.
  EXPECT_THROW(DstChangeDate(DstLine{}, 1999), std::out_of_range);
  EXPECT_THROW(DstChangeDate(DstLine{}, 2031), std::out_of_range);
}

TEST(Meanings, DaysMomentsAndMarchYearDays) {
  EXPECT_EQ(DateOfDay(1), 2000y / January / 1);
  // Day numbers run on through 0 and below without a gap.
  EXPECT_EQ(DateOfDay(0), 1999y / December / 31);
  EXPECT_EQ(DateOfDay(SunFirstDayNumber), 2000y / March / 1);

  struct MomentCase {
    int day, minutes;
    year_month_day date;
    int minute, moved;
  };
  // Minutes outside 0..1439 move the date, rounding towards the past so that the minute never
  // turns negative: 1470 is minute 30 of the next day, and -1441 is minute 1439 two days back. At
  // the extremes, 32767 = 22*1440 + 1087 and -32767 = -23*1440 + 353.
  const MomentCase moments[] = {
      {80, 498, 2000y / March / 20, 498, 0},     {80, 0, 2000y / March / 20, 0, 0},
      {80, 1439, 2000y / March / 20, 1439, 0},   {80, 1440, 2000y / March / 21, 0, 1},
      {80, 1470, 2000y / March / 21, 30, 1},     {80, -180, 2000y / March / 19, 1260, -1},
      {80, -1440, 2000y / March / 19, 0, -1},    {80, -1441, 2000y / March / 18, 1439, -2},
      {80, 32767, 2000y / April / 11, 1087, 22}, {80, -32767, 2000y / February / 26, 353, -23},
  };
  for (const MomentCase& c : moments) {
    const LocalMoment m = MomentOf(c.day, c.minutes);
    EXPECT_EQ(m.Date, c.date) << c.day << " " << c.minutes;
    EXPECT_EQ(m.Minute, c.minute) << c.day << " " << c.minutes;
    EXPECT_EQ(m.DaysMoved, c.moved) << c.day << " " << c.minutes;
  }

  EXPECT_EQ(MarchYearDay(0), March / 1);
  EXPECT_EQ(MarchYearDay(24), March / 25);
  EXPECT_EQ(MarchYearDay(305), December / 31);
  EXPECT_EQ(MarchYearDay(306), January / 1);
  EXPECT_EQ(MarchYearDay(365), February / 29);
  // Only 0 to 365 name a day of the March-based year; anything else gives an empty result instead
  // of an error.
  EXPECT_EQ(MarchYearDay(-1), std::nullopt);
  EXPECT_EQ(MarchYearDay(366), std::nullopt);
}

TEST(SunBreaks, SumThePiecesFromTheFirstDay) {
  const DecodedDataFile f = DecodeDataFile(StartBlock + SunBlock + MoonOff);
  const std::vector<SunBreak> breaks = SunBreaks(*f.Sun);
  // One piece has two ends, so n pieces give n + 1 breaks.
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_EQ(breaks[0].DayNumber, SunFirstDayNumber);
  EXPECT_EQ(breaks[0].Minutes[0], 355);
  EXPECT_EQ(breaks[1].DayNumber, SunFirstDayNumber + 366);  // "AFN+" is 366
  for (int j = 0; j < SunFirstRowFields; ++j) {
    // The piece's changes are "A+" to "K+", that is 1 to 11, so a column that is skipped or
    // swapped shows up: the first goes from 355 to 356.
    EXPECT_EQ(breaks[1].Minutes[j], breaks[0].Minutes[j] + j + 1) << "column " << j + 1;
  }

  // A real year closes on itself: 2 March 2001 is within minutes of 1 March 2000.
  const DecodedDataFile reference = DecodeDataFile(Reference("default-2024-12-21.txt"));
  const std::vector<SunBreak> year = SunBreaks(*reference.Sun);
  const int days = year.back().DayNumber - year.front().DayNumber;
  // The last piece may end on 1 or 2 March 2001, 365 or 366 days after the start.
  EXPECT_TRUE(days == 365 || days == 366) << days;
  for (int j = 0; j < SunFirstRowFields; ++j) {
    // The changes are added up over 15 pieces, so one wrong sign or misplaced column would leave
    // the year's end well away from its beginning.
    EXPECT_NEAR(year.back().Minutes[j], year.front().Minutes[j], 15) << "column " << j + 1;
  }
}

}  // namespace
}  // namespace tavren
