// The network adapters on Windows.
#include "core/network.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// After the sockets' headers, which it needs.
#include <iphlpapi.h>

#include <vector>

namespace pelmorant {

bool IsOnline() {
  // On ERROR_BUFFER_OVERFLOW, GetAdaptersAddresses stores the size it needs in `size`, and the
  // next try resizes the buffer to it; there are at most three calls.
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    result = GetAdaptersAddresses(AF_UNSPEC,
                                  GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                                      GAA_FLAG_SKIP_DNS_SERVER,
                                  nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                  &size);
  }
  // Any other failure, or a buffer still too small after three tries, answers true and leaves the
  // judgement to the request.
  if (result != NO_ERROR) return true;
  for (auto* a = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
    // Only adapters that are up and not software loopback are looked at.
    if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
      const sockaddr* address = u->Address.lpSockaddr;
      if (address == nullptr) continue;
      // The first IPv4 unicast address settles it; an IPv6 one counts only when it is neither
      // link-local nor loopback.
      if (address->sa_family == AF_INET) return true;
      if (address->sa_family == AF_INET6) {
        const auto* a6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (!IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr))
          return true;
      }
    }
  }
  return false;
}

}  // namespace pelmorant
