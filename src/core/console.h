// The program's standard output as a stream whose failures are known: a
// write that fails (a full disk, a file-size limit) is remembered with its
// reason, so that a command can say why its output is incomplete and end
// with an error instead of reporting success.
#pragma once

#include <string>
#include <streambuf>
#include <vector>

namespace pelmorant {

// The command-line arguments as UTF-8: argv as it is on POSIX; on Windows
// the wide command line (argv holds them in the ANSI code page, where a
// Polish letter outside it is lost).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// True when the standard stream (0 input, 1 output, 2 error) is a terminal.
bool IsTerminal(int stream);

// The console set up for the program's UTF-8 text while it lives (Windows:
// the console's output code page; nothing to do on POSIX), and as it was
// afterwards.
class ConsoleSession {
 public:
  ConsoleSession();
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

 private:
  unsigned savedOutputCodePage_ = 0;
};

// Turns off the echo of a terminal on standard input while it lives (for a
// key typed in); true from Active() when it did.
class InputEchoOff {
 public:
  InputEchoOff();
  ~InputEchoOff();
  InputEchoOff(const InputEchoOff&) = delete;
  InputEchoOff& operator=(const InputEchoOff&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  unsigned long saved_ = 0;  // the console mode (Windows)
  void* terminal_ = nullptr;  // the saved terminal settings (POSIX)
};

class DescriptorOutputBuffer : public std::streambuf {
 public:
  // `descriptor` 1 is standard output. The text is written in blocks, and
  // line by line when the descriptor is a terminal. On Windows a console
  // gets the text as wide characters (Polish letters whatever its code
  // page), and a file or pipe gets it with the line ends of Windows (CR LF),
  // as Windows programs write text.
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
  // Writes `size` bytes to the descriptor (the platform's part); 0 or the
  // error number.
  int WriteOut(const char* data, std::size_t size);

  int descriptor_;
  bool lineBuffered_;
  bool console_ = false;    // Windows: written as wide characters
  std::string pending_;     // Windows console: the start of a character cut by the buffer's end
  int error_ = 0;
  std::vector<char> buffer_;
};

}  // namespace pelmorant
