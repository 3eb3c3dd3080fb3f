// The point table: named points with plane coordinates, kept in the order in
// which they were added, loaded from a point file of any format
// (point_file.h) and found by number.
//
// Units: X is the northing and Y the easting in metres, H the height in
// metres; kNoValue (core/numbers.h) marks a coordinate the point does not
// have. Numbers and codes are UTF-8 and are cut by characters, not bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "points/point_file.h"

namespace pelmorant {

// One point of the table.
struct TGeoPointGNSS {
  std::int32_t Seq = 0;  // the table's count + 1 when the point was added
  std::string Nr;        // point number (name), at most 20 characters
  std::string Code;      // point code, at most 10 characters
  double X = kNoValue;   // northing, metres
  double Y = kNoValue;   // easting, metres
  double H = kNoValue;   // height, metres
};

// Storage kinds of a point table. The program uses gttMemory only; a table of
// another kind behaves as the memory kind.
enum TGeoTableType { gttFile, gttVxGrid, gttDB, gttBinFile, gttBinFileGNSS, gttMemory };

class TGeoTable {
 public:
  static constexpr std::size_t kMaxNrChars = 20;
  static constexpr std::size_t kMaxCodeChars = 10;

  // An inactive, empty table of the memory kind. Its owner activates it
  // (SetActive(true)) before use.
  TGeoTable() = default;

  TGeoTableType GeoTableType() const { return type_; }
  void SetGeoTableType(TGeoTableType type) { type_ = type; }
  // Kept for the file kinds; not used by the memory kind.
  const std::string& FilePath() const { return filePath_; }
  void SetFilePath(std::string path) { filePath_ = std::move(path); }

  bool Active() const { return active_; }
  // Ignored for the kinds gttDB and gttBinFile.
  void SetActive(bool active);

  // Number of points; -1 while the table is not active.
  int Count() const;
  // 1-based position of the point the last successful Locate found; 0 before.
  int RecNo() const { return recNo_; }

  // Appends a point when the table is active and `nr` is not empty; the number
  // is cut to its first 20 characters and the code to its first 10, the
  // coordinates are kept as given (kNoValue included). Points with the same
  // number may be added; the first one is the one found. True when added.
  bool AddPoint(std::string_view nr, std::string_view code, double x, double y, double h);

  // True when a point with exactly this number (case-sensitive, the whole
  // stored number) exists; RecNo becomes the position of the first such point.
  // Constant time: the table keeps a hash index of first positions.
  bool Locate(std::string_view nr);

  // The fields of the index-th point (1-based). The outputs start as empty
  // texts and kNoValue; true when 1 <= index <= Count().
  bool GetPoint(int index, std::string& nr, std::string& code, double& x, double& y,
                double& h) const;

  // Locate(nr) and, when found, the point's code and coordinates. The outputs
  // start as the empty text and kNoValue. Result: that of Locate.
  bool FindPoint(std::string_view nr, std::string& code, double& x, double& y, double& h);

  // Removes every point (the table stays active or inactive as it was).
  void Clear();

  // Adds every point the point-file reader delivers (AddPoint each: points
  // without a number are left out). Always true: a file that cannot be read
  // adds nothing. The second form hands out what the reader did.
  bool LoadFromFile(const std::string& fileName);
  bool LoadFromFile(const std::string& fileName, PointReadReport& report);

  // The index-th point (1-based) or nullptr outside 1..Count().
  const TGeoPointGNSS* Point(int index) const;
  // Every point in insertion order (also while the table is inactive).
  std::span<const TGeoPointGNSS> Points() const { return points_; }

 private:
  // One slot of the number index: the point's 0-based position, or kEmpty,
  // and the high bits of its number's hash, which settle most comparisons
  // without touching the point.
  struct IndexSlot {
    std::uint32_t tag = 0;
    std::int32_t position = -1;
  };
  static constexpr std::int32_t kEmpty = -1;

  // The slot that holds `nr`, or the empty slot where it belongs.
  std::size_t FindSlot(std::string_view nr, std::size_t hash) const;
  void GrowIndex();

  TGeoTableType type_ = gttMemory;
  std::string filePath_;
  bool active_ = false;
  int recNo_ = 0;
  std::vector<TGeoPointGNSS> points_;
  // Open-addressing hash index (linear probing, at most half full) from a
  // number to the position of the first point with that number; one slot
  // per distinct number, so Locate does not walk the list.
  std::vector<IndexSlot> index_;
  std::size_t distinctNumbers_ = 0;
};

}  // namespace pelmorant
