// The program's standard output as a stream whose failures are known: a
// write that fails (a full disk, a file-size limit) is remembered with its
// reason, so that a command can say why its output is incomplete and end
// with an error instead of reporting success.
#pragma once

#include <streambuf>
#include <vector>

namespace pelmorant {

class DescriptorOutputBuffer : public std::streambuf {
 public:
  // `descriptor` 1 is standard output. The text is written in blocks, and
  // line by line when the descriptor is a terminal.
  explicit DescriptorOutputBuffer(int descriptor);
  ~DescriptorOutputBuffer() override;
  DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
  DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;

  // The error number of the first write that failed; 0 when none did. After
  // a failure everything further is dropped.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();  // writes the buffer out; false after a failure

  int descriptor_;
  bool lineBuffered_;
  int error_ = 0;
  std::vector<char> buffer_;
};

}  // namespace pelmorant
