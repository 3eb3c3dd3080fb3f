// The program's standard output: the buffering that is the same on every
// system; the writing itself is console_posix.cpp's or console_windows.cpp's.
#include "core/console.h"

#include <algorithm>
#include <cstring>

namespace pelmorant {

DescriptorOutputBuffer::~DescriptorOutputBuffer() { Drain(); }

// The put area is reset before the error check, so after a failure the buffered bytes are dropped
// rather than kept, and only the first error number is stored.
bool DescriptorOutputBuffer::Drain() {
  const char* data = pbase();
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (error_ != 0) return false;
  error_ = WriteOut(data, size);
  return error_ == 0;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type c) {
  if (error_ != 0) return traits_type::eof();
  if (pptr() == epptr() && !Drain()) return traits_type::eof();
  // An EOF argument is a plain flush request: the buffer was emptied above, and not_eof reports
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  // On a terminal each newline sends the line out at once.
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
    // pbump takes an int; chunk is at most the room left in the buffer, so it fits.
    pbump(static_cast<int>(chunk));
    done += chunk;
  }
  // The whole input is searched for a newline and drained once at the end, so a multi-line write
  // to a terminal goes out together; on failure 0 is returned even though the bytes were copied.
  if (lineBuffered_ && std::memchr(s, '\n', static_cast<std::size_t>(n)) != nullptr && !Drain())
    return 0;
  return done;
}

int DescriptorOutputBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace pelmorant
