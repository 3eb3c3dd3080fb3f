// The console on POSIX systems: standard output, terminals, arguments.
#include "core/console.h"

#include <termios.h>
#include <unistd.h>

#include <memory>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelmorant {

namespace {
// 64 KiB output buffer per stream.
constexpr std::size_t kBufferSize = 1 << 16;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool IsTerminal(int stream) { return ::isatty(stream) == 1; }

ConsoleSession::ConsoleSession() = default;
ConsoleSession::~ConsoleSession() = default;

InputEchoOff::InputEchoOff() {
  auto saved = std::make_unique<termios>();
  // When input is not a terminal or its settings cannot be read, active_ stays false and the
  // unique_ptr frees the copy.
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, saved.get()) != 0) return;
  termios quiet = *saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // TCSAFLUSH also discards input typed but not yet read, so nothing typed earlier is taken as
  // part of the key.
  active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  // terminal_ owns the saved settings only when echo was turned off; the destructor restores them
  // and deletes them.
  if (active_) terminal_ = saved.release();
}

InputEchoOff::~InputEchoOff() {
  if (!active_) return;
  auto* saved = static_cast<termios*>(terminal_);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, saved);
  delete saved;
}

DescriptorOutputBuffer::DescriptorOutputBuffer(int descriptor)
    : descriptor_(descriptor), lineBuffered_(::isatty(descriptor) != 0), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// write may take fewer bytes than asked, so the loop writes the rest; an interrupted call is
// retried, and any other failure returns errno for Drain to keep.
int DescriptorOutputBuffer::WriteOut(const char* data, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(descriptor_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace pelmorant
