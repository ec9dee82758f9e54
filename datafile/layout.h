// The fixed texts and field counts of the data file's blocks, shared by the
// writers and the decoder so that the two cannot drift apart.
#pragma once

#include <string_view>

namespace tavren {

inline constexpr std::string_view DataFileName = "ZAstro1.txt";
inline constexpr char LineTerminator = '$';  // last character of every line
inline constexpr std::string_view LineEnd = "\r\n";

inline constexpr std::string_view StartHeaderLine = "; INITS$";
inline constexpr int StartLineFields = 11;

// The sun header is these two texts, ";", the segment count in decimal and "$".
inline constexpr std::string_view SunHeaderName = ";SUN DATA";
inline constexpr std::string_view SunHeaderFields =
    ";Linear Aprox IdusChange(4)|Change1(4)|...|ChangeN(4)";
inline constexpr int SunFirstRowFields = 11;  // the times of the first day
inline constexpr int SunRowFields = 12;       // day count and eleven changes
inline constexpr int SunMaxSegments = 19;
inline constexpr int SunFirstDayNumber = 61;  // 1 March 2000, the day of the first line's times

inline constexpr std::string_view DstHeaderLine =
    ";DST BaseIdus(3)|HStart(1)|HEnd(1)|IdusY2000(1)|...|IdusY2030(1)$";
inline constexpr int DstRuleCount = 2;

// The years covered by the daylight-saving and sign blocks.
inline constexpr int FirstTableYear = 2000;
inline constexpr int LastTableYear = 2030;
inline constexpr int TableYears = LastTableYear - FirstTableYear + 1;
inline constexpr int DstRuleFields = 3 + TableYears;  // base, two hours, one offset a year

inline constexpr std::string_view SignsHeaderLine =
    ";SIGNS Year-2000(2)|Day2000_0(4)|AllHour0(3)|...|Day2000_12(4)|AllHour12(3)$";
inline constexpr int SignsPerYear = 12;
inline constexpr int SignYearFields = 2 * SignsPerYear;
inline constexpr int SignLongitudeStep = 30;  // degrees between one entry and the next

// The Moon header is this text, the encoded day count and "$".
inline constexpr std::string_view MoonHeaderPrefix = ";MOONS TotRise(3)|TotSet(3)";
inline constexpr int MoonLineFields = 2;

}  // namespace tavren
