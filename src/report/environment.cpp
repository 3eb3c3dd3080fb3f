/*
 * Answers the report engine from the running system: time queries forward to free functions,
 * catalogue folders are fixed when built, and notices go to standard error.
 */
#include "report/environment.h"

#include <iostream>

#include "geodesy/catalogue.h"

namespace pelmorant {

SystemEnvironment::SystemEnvironment(const std::filesystem::path& programFolder)
    : catalogueFolders_(ProjectionFileFolders(programFolder)) {}

DateTime SystemEnvironment::Now() const { return NowLocal(); }

// Qualified so that the free function is called, not this member recursively.
int SystemEnvironment::UtcOffsetMinutes() const { return pelmorant::UtcOffsetMinutes(); }

int SystemEnvironment::UtcOffsetMinutesAt(DateTime utc) const {
  return pelmorant::UtcOffsetMinutesAt(utc);
}

std::vector<std::filesystem::path> SystemEnvironment::CatalogueFolders() const {
  return catalogueFolders_;
}

void SystemEnvironment::Notify(const std::string& message) const {
  std::cerr << "pelmorant: " << message << '\n';
}

}  // namespace pelmorant
