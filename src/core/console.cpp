// The program's standard output (POSIX).
#include "core/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelmorant {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

DescriptorOutputBuffer::DescriptorOutputBuffer(int descriptor)
    : descriptor_(descriptor), lineBuffered_(::isatty(descriptor) != 0), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutputBuffer::~DescriptorOutputBuffer() { Drain(); }

bool DescriptorOutputBuffer::Drain() {
  const char* data = pbase();
  std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (error_ != 0) return false;
  while (left > 0) {
    const ssize_t n = ::write(descriptor_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type c) {
  if (error_ != 0) return traits_type::eof();
  if (pptr() == epptr() && !Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  if (lineBuffered_ && c == '\n' && !Drain()) return traits_type::eof();
  return c;
}

std::streamsize DescriptorOutputBuffer::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0) return 0;
  std::streamsize done = 0;
  while (done < n) {
    if (pptr() == epptr() && !Drain()) return done;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize chunk = std::min(room, n - done);
    std::memcpy(pptr(), s + done, static_cast<std::size_t>(chunk));
    pbump(static_cast<int>(chunk));
    done += chunk;
  }
  if (lineBuffered_ && std::memchr(s, '\n', static_cast<std::size_t>(n)) != nullptr && !Drain())
    return 0;
  return done;
}

int DescriptorOutputBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace pelmorant
