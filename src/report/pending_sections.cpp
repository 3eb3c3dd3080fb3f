// Handlers of sections that are not reported yet: their records are
// recognised by the dispatch and pass without output.
#include "report/base_stations.h"
#include "report/computations.h"
#include "report/control_points.h"
#include "report/gnss_points.h"
#include "report/lists.h"
#include "report/normalization.h"
#include "report/report_run.h"
#include "report/side_files.h"
#include "report/total_station.h"

namespace pelmorant {


}  // namespace pelmorant
