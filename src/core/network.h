// Whether this machine has a network at all (part of the platform layer:
// network_posix.cpp, network_windows.cpp).
#pragma once

namespace pelmorant {

// Whether this machine has a network: a network interface other than
// loopback that is up and running with an IPv4 address or an IPv6 address
// beyond its link. It says nothing of whether the service can be reached
// (the request tells that); when the interfaces cannot be listed it answers
// true and leaves the judgement to the request.
bool IsOnline();

}  // namespace pelmorant
