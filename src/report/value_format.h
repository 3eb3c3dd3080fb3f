// Small conversions shared by the report sections: the two angle forms of
// field programs, solution-type names, the network-stream test, fixed-decimal
// number texts and time-of-day moves between GMT and local time.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

// The largest magnitude (metres) of a coordinate, distance or height that
// any survey gives; a value beyond it, or one that is not finite, is treated
// as missing: never printed, never converted.
inline constexpr double kSurveyRangeM = 1e9;
bool InSurveyRange(double value);
// A geographic position the geodesy may convert: latitude within ±90°,
// longitude within ±360°, height within ±1,000 km.
bool IsUsablePosition(double latDeg, double lonDeg, double heightM);

// Packed degrees D.MMSSsss... (the LA and LN fields) to decimal degrees.
// Minutes and seconds digits that are not digits end the run: throws
// std::runtime_error.
double ParsePackedDegrees(std::string_view text);
// "N52°30'15.5\"" and similar degree-minute-second texts to decimal degrees;
// 0 unless the text holds exactly degrees, minutes and seconds.
double ParseDmsText(std::string_view text);
// Name of a GNSS solution type by its GM code ("Fix", "Float", ... "Unk.").
std::string SolutionName(std::string_view gmText);
// True for a network correction stream (_VRS, VRS_, _MAC, MAC_; case-sensitive).
bool IsNetworkStream(std::string_view streamName);
// The mode names of the field programs brought to the report's short forms
// ("RTK Fixed" -> "Fix", "FIXED RTK" -> "Fix RTK", ...).
std::string ShortModeName(std::string mode);
// A date as dd-mm-yyyy.
std::string FormatDayMonthYear(double dateTime);
// Number text rounded to `decimals` and written with a point, then padded to
// `width` (PadText); an empty text stays empty.
std::string FormatNumberText(std::string_view text, int width, int decimals);
// A time of day moved by the time-zone offset (UTC minus local, minutes);
// empty when the text is not a time.
std::string GmtToLocalTimeText(std::string_view text, int utcOffsetMinutes);
std::string LocalToGmtTimeText(std::string_view text, int utcOffsetMinutes);

}  // namespace pelmorant
