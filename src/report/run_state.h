// The working values of one report run that the section handlers share,
// split by concern. Everything here starts empty with each run.
#pragma once

#include <string>

namespace pelmorant {

// Values of the epoch, quality and store records gathered for the point
// being reported; cleared when the point has been written.
struct CurrentRecord {
  std::string RecTime;
  std::string RecLat;      // packed degrees as returned by GetRecordField
  std::string RecLon;
  std::string RecHeight;   // HT, else EL
  std::string RecRmsH;
  std::string RecRmsN;
  std::string RecRmsE;
  std::string RecRmsV;
  std::string RecCL;
  std::string RecMode;     // solution name
  std::string RecDH;
  std::string RecDV;
  std::string RecPdop;
  std::string RecSatCount;
  std::string RecReadings;
  std::string RecDate;     // dd-mm-yyyy

  void Clear() { *this = CurrentRecord{}; }
};

// Markers of the program that wrote the file; once seen they hold to the end
// of the record loop.
struct SourceFlags {
  bool fieldGenius = false;
  bool surveyPro4 = false;
  bool conversion = false;  // the file was converted from a .Survey job
};

// Last-shown values of the job and coordinate-system sections.
struct JobState {
  std::string lastJobName;
  std::string lastJobDate;
  std::string lastDateLine;  // shared with the GNSS point rows
  std::string lastEllipsoid;
  std::string lastPjLine;
  std::string lastDtLine;
  std::string lastHaLine;
  std::string lastVaLine;
  std::string lastCsLine;
};

// Receiver, antenna and correction source.
struct EquipmentState {
  std::string receiverType;
  std::string receiverSerial;     // also the last-shown value of the receiver section
  std::string l1Offset;           // metres, text
  std::string rawAntennaHeight;   // RA of the last RX record
  std::string antennaHeight = "0";
  bool noHeight = false;          // the antenna or rod height is the 99 marker
  // An antenna height line not yet written; the GNSS table and the point
  // computations write it when they open their tables.
  std::string pendingAntennaLine;
  std::string lastAntenna;
  std::string correctionStream;
  std::string lastRtkMethod;
  std::string lastGeoidFile;
  std::string lastUserSystem;
  std::string softwareName;       // first match wins
};

}  // namespace pelmorant
