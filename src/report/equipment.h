// Receiver, antenna, antenna height and what the comment lines say of the
// equipment, the correction source, the software, the geoid and the user's
// coordinate system.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

struct RunContext;

class Equipment {
 public:
  explicit Equipment(RunContext& ctx) : ctx_(ctx) {}

  // At the start of a report body: no antenna height yet.
  void StartBody();

  void OnRawAntennaHeight();  // RX
  void OnReceiver();          // EQ
  void OnAntennaHeight();     // AH
  void OnRodHeight();         // LS without an HI field
  // A comment line: the correction source, software, geoid file, user
  // system, equipment and antenna comments.
  void OnComment();
  // The comment line holds something for these sections; the record loop
  // passes over those that hold nothing for any section.
  bool ReadsComment(std::string_view line) const;

  // A new antenna or rod height: ignored unless it is a number that differs
  // from the current one. The 99 marker means "no height"; with the antenna
  // height column off, an antenna height line waits to be written.
  void SetAntennaHeight(std::string_view text);
  // Writes the waiting antenna height line, if any, in a section of its own.
  void WritePendingAntennaLine();

  const std::string& AntennaHeight() const { return antennaHeight_; }  // metres, text
  const std::string& L1Offset() const { return l1Offset_; }            // metres, text
  // The antenna or rod height is the 99 marker of an unknown height.
  bool NoHeight() const { return noHeight_; }
  void SetNoHeight(bool noHeight) { noHeight_ = noHeight; }
  // The correction stream named by the comments; the template's source
  // lines are made from it.
  const std::string& CorrectionStream() const { return correctionStream_; }
  void SetCorrectionStream(std::string stream) { correctionStream_ = std::move(stream); }
  const std::string& SoftwareName() const { return softwareName_; }

 private:
  void OpenCorrectionLines();
  void QuotedStreamName(std::string_view line);
  void RtkMethod(std::string_view line);
  void Software(std::string_view line);
  void GeoidFile(std::string_view line);
  void UserSystem(std::string_view line);
  void EquipmentComment(std::string_view line);
  void AntennaComment(std::string_view line);

  RunContext& ctx_;
  std::string receiverType_;
  std::string receiverSerial_;     // also the last-shown value of the receiver section
  std::string l1Offset_;
  std::string rawAntennaHeight_;   // RA of the last RX record
  std::string antennaHeight_ = "0";
  bool noHeight_ = false;
  std::string pendingAntennaLine_;
  std::string lastAntenna_;
  std::string correctionStream_;
  std::string lastRtkMethod_;
  std::string lastGeoidFile_;
  std::string lastUserSystem_;
  std::string softwareName_;       // the first one named wins
};

}  // namespace pelmorant
