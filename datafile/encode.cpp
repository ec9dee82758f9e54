/*
 * Builds a file's bytes in one string, block by block in the order DecodeDataFile demands. An
 * optional block without a value is left out, header and all. The values are not checked against
 * each other, so a caller that changes them must keep counts and lines in step.
 */
#include "datafile/encode.h"

#include <algorithm>
#include <array>
#include <span>

#include "datafile/encoding.h"
#include "datafile/layout.h"

namespace tavren {

std::string EncodeDataFile(const DecodedDataFile& file) {
  std::string out;
  const auto header = [&out](BlockKind kind, int count = 0) {
    out.append(HeaderLine(kind, count));
    out.append(LineEnd);
  };
  const auto line = [&out](std::span<const Int16> values) {
    AppendDataLine(out, values);
    out.append(LineEnd);
  };
  const StartLine& s = file.Start;
  header(BlockKind::Start);
  line(std::array{s.StartDay, s.EndDay, s.StartDayAgain, s.ZoneMinutes, s.DecemberSunrise,
                  s.DecemberSunset, s.JuneSunrise, s.JuneSunset, s.JuneSine, s.DecemberSine,
                  s.Scale});
  if (file.Sun) {
    // The header takes SegmentCount but the loop follows Rows, so Rows must hold SegmentCount + 1
    // entries or the result will not decode.
    header(BlockKind::Sun, file.Sun->SegmentCount);
    for (std::size_t r = 0; r < file.Sun->Rows.size(); ++r) {
      line(std::span(file.Sun->Rows[r]).subspan(r == 0 ? 1 : 0));  // row 0 has no day count
    }
  }
  if (file.Dst) {
    header(BlockKind::Dst);
    for (const DstLine& rule : *file.Dst) {
      std::array<Int16, DstRuleFields> values{rule.BaseDay, rule.AtHour, rule.NewHour};
      std::copy(rule.Offsets.begin(), rule.Offsets.end(), values.begin() + 3);
      line(values);
    }
  }
  if (file.Signs) {
    header(BlockKind::Signs);
    for (const SignYear& year : *file.Signs) {
      std::array<Int16, SignYearFields> values{};
      for (int k = 0; k < SignsPerYear; ++k) {
        values[2 * k] = year[k].Day;
        values[2 * k + 1] = year[k].Minutes;
      }
      line(values);
    }
  }
  // Written even when there are no Moon lines, since the decoder refuses a file without this
  // header.
  header(BlockKind::Moon, file.MoonCount);
  for (const MoonLine& m : file.Moon) line(std::array{m.Rise, m.Set});
  return out;
}

}  // namespace tavren
