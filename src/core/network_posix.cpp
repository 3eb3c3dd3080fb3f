// The network interfaces on POSIX systems.
#include "core/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace pelmorant {

// When the interface list cannot be obtained the answer is true, so the request itself decides
// whether the service can be reached.
bool IsOnline() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return true;
  bool online = false;
  // The loop stops at the first address that counts; entries with no address, or that are down,
  // not running or loopback, are skipped.
  for (const ifaddrs* i = list; i != nullptr && !online; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    if (i->ifa_addr == nullptr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) ||
        (flags & IFF_LOOPBACK))
      continue;
    if (i->ifa_addr->sa_family == AF_INET) {
      online = true;
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      const auto* a6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      // An IPv6 address counts only beyond its link, so link-local and loopback ones leave online
      // false.
      online = !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
    }
  }
  ::freeifaddrs(list);
  return online;
}

}  // namespace pelmorant
