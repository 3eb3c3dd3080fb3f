#include "report/statistics.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/numbers.h"
#include "core/text.h"
#include "report/record_fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelmorant {
namespace {

// "--HRMS Avg:" and its kin: the four letters of the key.
constexpr std::string_view kAverageKeys[] = {"HRMS", "VRMS", "ERMS", "NRMS", "HSDV",
                                             "VSDV", "HSIG", "VSIG", "PDOP"};
constexpr StatisticsKey kAverageKeyIds[] = {
    StatisticsKey::kHrms, StatisticsKey::kVrms, StatisticsKey::kErms,
    StatisticsKey::kNrms, StatisticsKey::kHsdv, StatisticsKey::kVsdv,
    StatisticsKey::kHsig, StatisticsKey::kVsig, StatisticsKey::kPdop};
static_assert(std::size(kAverageKeys) == std::size(kAverageKeyIds));
constexpr std::string_view kAverageTail = " Avg:";
constexpr std::size_t kAverageLength = 2 + 4 + kAverageTail.size();

std::uint32_t FourBytes(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

constexpr std::size_t kNoAverageKey = std::size(kAverageKeys);

// The index in kAverageKeys of a "--KEY Avg:" that begins at `at`, or
// kNoAverageKey.
std::size_t AverageKeyIndexAt(std::string_view line, std::size_t at) {
  if (line.size() < at + kAverageLength) return kNoAverageKey;
  const char* p = line.data() + at;
  if (p[0] != '-' || p[1] != '-' || p[6] != ' ' || p[7] != 'A' || p[8] != 'v' || p[9] != 'g' ||
      p[10] != ':')
    return kNoAverageKey;
  const std::uint32_t key = FourBytes(p + 2);
  for (std::size_t k = 0; k < std::size(kAverageKeys); ++k)
    if (FourBytes(kAverageKeys[k].data()) == key) return k;
  return kNoAverageKey;
}

// The key of a "--KEY Avg:" that begins at `at`, or an empty view.
std::string_view AverageKeyAt(std::string_view line, std::size_t at) {
  const std::size_t k = AverageKeyIndexAt(line, at);
  return k == kNoAverageKey ? std::string_view() : kAverageKeys[k];
}

// The line begins with the literal `head`, compared with its size known.
template <std::size_t N>
bool Begins(std::string_view line, const char (&head)[N]) {
  return line.size() >= N - 1 && std::memcmp(line.data(), head, N - 1) == 0;
}

// The bytes the reading acts on, from `base` on and below base + 16, as
// bits: a dash or comma of the normalization, or the 'N', 'R' and 'z' where
// the phrases stand.
unsigned SpecialBytes(std::string_view line, std::size_t base) {
#if defined(__SSE2__)
  if (line.size() >= 16) {
    // The last piece of a line is read as the line's last sixteen bytes,
    // those already seen shifted out.
    const std::size_t at = std::min(base, line.size() - 16);
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('-')),
                                  _mm_cmpeq_epi8(chunk, _mm_set1_epi8(','))),
                     _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('N')),
                                  _mm_cmpeq_epi8(chunk, _mm_set1_epi8('R')))),
        _mm_cmpeq_epi8(chunk, _mm_set1_epi8('z')));
    return static_cast<unsigned>(_mm_movemask_epi8(hits)) >> (base - at);
  }
#endif
  unsigned mask = 0;
  for (std::size_t k = 0; k < 16 && base + k < line.size(); ++k) {
    const char c = line[base + k];
    if (c == '-' || c == ',' || c == 'N' || c == 'R' || c == 'z') mask |= 1u << k;
  }
  return mask;
}

}  // namespace

// In one pass: "--KEY Avg:" becomes "KEY:", every other "--" (paired from the
// left) a comma, blanks after a comma go and a run of commas is one; the text
// between is copied as it stands. Where a field begins and where a phrase may
// stand are noted on the way.
//
// This is the same as replacing every "--KEY Avg:" first and the dashes
// after: those occurrences cannot overlap, what replaces one never forms
// another, and a run of dashes before one keeps its last two for it, which
// pairing from the left leaves when it looks one dash ahead.
void StatisticsFields::Normalize(std::string_view line) {
  const std::size_t n = line.size();
  // Never longer than the line, with never more fields or phrases than it
  // has bytes (plus the first field).
  if (buffer_.size() < n) buffer_.resize(n);
  if (fieldStarts_.size() < n + 1) fieldStarts_.resize(n + 1);
  if (candidates_.size() < n) candidates_.resize(n);
  fieldCount_ = 1;
  fieldStarts_[0] = 0;
  candidateCount_ = 0;
  const char* const in = line.data();
  char* const o = buffer_.data();
  std::size_t w = 0;
  std::size_t i = 0;  // the first byte not yet taken
  for (std::size_t base = 0; base < n; base += 16) {
    for (unsigned mask = SpecialBytes(line, base); mask != 0; mask &= mask - 1) {
      const std::size_t special = base + static_cast<std::size_t>(__builtin_ctz(mask));
      if (special < i) continue;  // taken with what came before it
      CopyShort(o + w, in + i, special - i);
      w += special - i;
      i = special;
      const char c = in[i];
      if (c == 'N' || c == 'R' || c == 'z') {
        candidates_[candidateCount_++] = w;
        o[w++] = in[i++];
        continue;
      }
      if (c == '-') {
        if (const std::string_view key = AverageKeyAt(line, i); !key.empty()) {
          key.copy(o + w, key.size());
          w += key.size();
          o[w++] = ':';
          i += kAverageLength;
          continue;
        }
        if (i + 1 >= n || in[i + 1] != '-' || !AverageKeyAt(line, i + 1).empty()) {
          o[w++] = in[i++];
          continue;
        }
        i += 2;
      } else {
        i += 1;
      }
      if (w == 0 || o[w - 1] != ',') {
        o[w++] = ',';
        fieldStarts_[fieldCount_++] = w;
      }
      while (i < n && in[i] == ' ') ++i;
    }
  }
  CopyShort(o + w, in + i, n - i);
  w += n - i;
  size_ = w;
}

namespace {

// The text up to its first blank, without blanks around it.
std::string_view FirstWord(std::string_view text) {
  const std::string_view trimmed = TrimView(text);
  return trimmed.substr(0, trimmed.find(' '));
}

// An error or the PDOP: the first line that gives one wins.
void FillFirstWord(std::string& target, std::string_view value) {
  if (target.empty()) target.assign(FirstWord(value));
}

// The count of readings in the text after the phrase, if it holds one.
void TakeReadings(CurrentRecord& rec, std::string_view afterPhrase) {
  if (const std::string_view count = FirstWord(afterPhrase); !count.empty())
    rec.RecReadings.assign(count);
}

// The record's text that a key of the errors or the PDOP fills.
std::string& TargetOf(CurrentRecord& rec, StatisticsKey key) {
  using K = StatisticsKey;
  switch (key) {
    case K::kErms: return rec.RecRmsE;
    case K::kNrms: return rec.RecRmsN;
    case K::kVrms:
    case K::kVsdv:
    case K::kVsig:
    case K::kSep: return rec.RecRmsV;
    case K::kPdop: return rec.RecPdop;
    case K::kHrms:
    case K::kHsdv:
    case K::kHsig:
    case K::kCep:
    default: return rec.RecRmsH;  // only the keys of errors and PDOP come here
  }
}

}  // namespace

void ApplyStatisticsLine(const StatisticsFields& fields, CurrentRecord& rec) {
  using K = StatisticsKey;
  const auto fillFirst = [&](std::string& target, std::initializer_list<K> keys) {
    for (const K key : keys)
      if (fields.Has(key)) FillFirstWord(target, fields.Value(key));
  };
  fillFirst(rec.RecRmsE, {K::kErms});
  fillFirst(rec.RecRmsN, {K::kNrms});
  fillFirst(rec.RecRmsH, {K::kHrms, K::kHsdv, K::kHsig, K::kCep});
  fillFirst(rec.RecRmsV, {K::kVrms, K::kVsdv, K::kVsig, K::kSep});
  if (rec.RecMode.empty()) rec.RecMode.assign(TrimView(fields.Value(K::kStatus)));
  if (const std::string_view sats = FirstWord(fields.Value(K::kSats)); !sats.empty())
    rec.RecSatCount.assign(sats);
  fillFirst(rec.RecPdop, {K::kPdop});
  if (rec.RecTime.empty()) rec.RecTime.assign(TrimView(fields.Value(K::kTm)));

  if (fields.HasSatellitesAverage()) rec.RecSatCount.assign(FirstWord(fields.AfterSatellitesAverage()));
  if (rec.RecMode.empty() && fields.HasFixedReadings()) rec.RecMode = "Fix";
  if (fields.HasReadings()) {
    TakeReadings(rec, fields.AfterReadings());
  } else if (fields.HasPolishReadings()) {
    // Polish wording: "12 odczytów".
    const std::string_view normalized = fields.Normalized();
    const std::size_t first = normalized.find_first_not_of(',');
    const std::string_view count = FirstWord(normalized.substr(first));
    if (long long n = 0; TryParseInt(count, n) && n > 0) rec.RecReadings.assign(count);
  }
}

bool ApplyCommonRemark(std::string_view line, CurrentRecord& rec) {
  enum class Head { kNone, kNothing, kDate, kReadings, kFixedReadings, kSatellites, kTime, kAverage };
  if (line.size() < 4 || line[0] != '-' || line[1] != '-') return false;
  Head head = Head::kNone;
  std::size_t restAt = 0;
  // Heads whose "KEY:value" form begins its one field with no key but the
  // one named, and holds no phrase but the one named.
  const auto known = [&]<std::size_t N>(const char(&text)[N], Head what) {
    if (head != Head::kNone || !Begins(line, text)) return;
    head = what;
    restAt = N - 1;
  };
  StatisticsKey key = StatisticsKey::kCount;
  if (const std::size_t average = AverageKeyIndexAt(line, 0); average != kNoAverageKey) {
    head = Head::kAverage;
    restAt = kAverageLength;
    key = kAverageKeyIds[average];
  } else {
    switch (line[2]) {
      case 'V':
        known("--Valid Readings:", Head::kReadings);
        known("--VDOP", Head::kNothing);
        break;
      case 'F': known("--Fixed Readings:", Head::kFixedReadings); break;
      case 'N':
        known("--Number of Satellites Avg:", Head::kSatellites);
        known("--Nor ", Head::kNothing);
        break;
      case 'T': known("--TM", Head::kTime); break;
      case 'D': known("--DT", Head::kDate); break;
      case 'E':
        known("--Eas ", Head::kNothing);
        known("--Elv ", Head::kNothing);
        break;
      case 'H': known("--HDOP", Head::kNothing); break;
      case 'A': known("--AGE ", Head::kNothing); break;
      default: break;
    }
    if (head == Head::kNone) return false;
  }
  // What follows the head must bring in no field, key or phrase of its own.
  if (head == Head::kDate) {
    // A date keeps its single dashes; only two together begin a field.
    for (std::size_t i = restAt; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ',' || c == 'N' || c == 'R' || c == 'z' ||
          (c == '-' && i + 1 < line.size() && line[i + 1] == '-'))
        return false;
    }
  } else {
    for (std::size_t base = restAt; base < line.size(); base += 16)
      if (SpecialBytes(line, base) != 0) return false;
  }

  const std::string_view rest = line.substr(restAt);
  switch (head) {
    case Head::kNone:
    case Head::kNothing:
    case Head::kDate: break;
    case Head::kReadings: TakeReadings(rec, rest); break;
    case Head::kFixedReadings:
      if (rec.RecMode.empty()) rec.RecMode = "Fix";
      TakeReadings(rec, rest);
      break;
    case Head::kSatellites: rec.RecSatCount.assign(FirstWord(rest)); break;
    case Head::kTime:
      if (rec.RecTime.empty()) rec.RecTime.assign(TrimView(rest));
      break;
    case Head::kAverage: FillFirstWord(TargetOf(rec, key), rest); break;
  }
  return true;
}

bool IsPlainWrappedRecord(std::string_view line) {
  if (line.size() < 3 || line[0] != '-' || line[1] != '-' || line[2] == ' ' || line[2] == ',' ||
      AverageKeyIndexAt(line, 0) != kNoAverageKey)
    return false;
  for (std::size_t i = 2; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '-') return false;
    if (c == ',' && i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == ',')) return false;
  }
  return true;
}

void NormalizeStatisticsLine(std::string_view line, std::string& out) {
  StatisticsFields fields;
  fields.Read(line);
  out.assign(fields.Normalized());
}

void StatisticsFields::Take(StatisticsKey key, std::string_view field, std::size_t keyLength) {
  if (Has(key)) return;
  found_ |= Bit(key);
  values_[Index(key)] = field.substr(keyLength);
}

void StatisticsFields::CheckPhrase(std::size_t at) {
  constexpr std::string_view kSatellites = "Number of Satellites Avg:";
  constexpr std::string_view kReadings = "Readings";
  constexpr std::string_view kFixed = "Fixed ";
  constexpr std::string_view kPolish = " odczyt";
  const std::string_view line = Normalized();
  switch (line[at]) {
    case 'N':
      if (!HasSatellitesAverage() && line.compare(at, kSatellites.size(), kSatellites) == 0)
        satellitesAverage_ = line.substr(at + kSatellites.size());
      break;
    case 'R':
      if (line.compare(at, kReadings.size(), kReadings) != 0) break;
      if (!HasReadings() && at + kReadings.size() < line.size() && line[at + kReadings.size()] == ':')
        readings_ = line.substr(at + kReadings.size() + 1);
      if (at >= kFixed.size() && line.compare(at - kFixed.size(), kFixed.size(), kFixed) == 0)
        fixedReadings_ = true;
      break;
    case 'z':  // the fifth character of " odczyt"
      if (at >= 4 && line.compare(at - 4, kPolish.size(), kPolish) == 0) polishReadings_ = true;
      break;
    default: break;
  }
}

void StatisticsFields::Read(std::string_view line) {
  Normalize(line);
  found_ = 0;
  satellitesAverage_ = readings_ = {};
  fixedReadings_ = polishReadings_ = false;
  const char* const normalized = buffer_.data();
  for (std::size_t k = 0; k < fieldCount_; ++k) {
    const std::size_t start = fieldStarts_[k];
    const std::size_t end = k + 1 < fieldCount_ ? fieldStarts_[k + 1] - 1 : size_;
    ReadField({normalized + start, end - start});
  }
  for (std::size_t k = 0; k < candidateCount_; ++k) CheckPhrase(candidates_[k]);
}

void StatisticsFields::ReadField(std::string_view field) {
  using K = StatisticsKey;
  // The field begins with `key`: its value is the rest.
  const auto take = [this, field]<std::size_t N>(const char(&key)[N], K which) {
    if (!Begins(field, key)) return false;
    Take(which, field, N - 1);
    return true;
  };
  if (field.empty()) return;
  switch (field[0]) {
    case 'C': take("CEP:", K::kCep); break;
    case 'E': take("ERMS:", K::kErms); break;
    case 'H': take("HRMS:", K::kHrms) || take("HSDV:", K::kHsdv) || take("HSIG:", K::kHsig); break;
    case 'N': take("NRMS:", K::kNrms); break;
    case 'P': take("PDOP:", K::kPdop); break;
    case 'S': take("SEP:", K::kSep) || take("SATS:", K::kSats) || take("STATUS:", K::kStatus); break;
    case 'T': take("TM", K::kTm); break;
    case 'V': take("VRMS:", K::kVrms) || take("VSDV:", K::kVsdv) || take("VSIG:", K::kVsig); break;
    default: break;
  }
}

}  // namespace pelmorant
