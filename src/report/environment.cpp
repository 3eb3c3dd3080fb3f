#include "report/environment.h"

#include <iostream>

namespace pelmorant {

SystemEnvironment::SystemEnvironment(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

DateTime SystemEnvironment::Now() const { return NowLocal(); }

int SystemEnvironment::UtcOffsetMinutes() const { return pelmorant::UtcOffsetMinutes(); }

int SystemEnvironment::UtcOffsetMinutesAt(DateTime utc) const {
  return pelmorant::UtcOffsetMinutesAt(utc);
}

std::filesystem::path SystemEnvironment::DataFolder() const { return dataFolder_; }

void SystemEnvironment::Notify(const std::string& message) const {
  std::cerr << "pelmorant: " << message << '\n';
}

}  // namespace pelmorant
