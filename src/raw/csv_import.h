// CSV import: the point export of GNSS field controllers (a header line that
// names the columns, then one line per measured point) turned into RAW
// records, so that the report engine reads it like a RAW file.
#pragma once

#include "core/text.h"

namespace pelmorant {

class Geodesy;
class ProjectionCatalogue;

// Converts the lines of a CSV export (`source`, the first line being the
// header) into RAW records in `destination`, which is emptied first.
//
// Per row: a JB date record when the "Time" cell holds a date, AH antenna
// height, RG elevation mask (when that column exists), a base station (EP
// time + BP) when the base vector puts it more than 0.02 m from the last base
// written, EP position, GQ quality and the GS point. A CS record naming the
// grid system recognised from the first row with both coordinates above
// 10000 m (by the catalogue's rectangles) goes first.
//
// Rows with fewer fields than the header (an empty cell) are skipped. `geo`
// is left with the recognised system as source and "1992" as target. When
// the catalogue cannot be found (its own message tells the user) the
// conversion goes on without a grid system. Throws std::runtime_error only
// when the catalogue exists but cannot be read.
void CsvToRaw(const StringList& source, StringList& destination, ProjectionCatalogue& catalogue,
              Geodesy& geo);

}  // namespace pelmorant
