// The console on Windows: standard output, terminals, arguments.
#include "core/console.h"

#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/windows_text.h"

namespace pelmorant {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

HANDLE StandardHandle(int stream) {
  return GetStdHandle(stream == 0 ? STD_INPUT_HANDLE
                                  : stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest start of `text` that ends on a whole UTF-8
// character.
std::size_t WholeCharacters(std::string_view text) {
  std::size_t end = text.size();
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) end = text.size() - back;
    break;
  }
  return end;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(windows::Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool IsTerminal(int stream) { return IsConsole(StandardHandle(stream)); }

ConsoleSession::ConsoleSession() {
  // Errors and notices go through the C library as UTF-8 bytes: the console
  // reads them as UTF-8 while the program runs.
  savedOutputCodePage_ = GetConsoleOutputCP();
  if (savedOutputCodePage_ != 0) SetConsoleOutputCP(CP_UTF8);
}

ConsoleSession::~ConsoleSession() {
  if (savedOutputCodePage_ != 0) SetConsoleOutputCP(savedOutputCodePage_);
}

InputEchoOff::InputEchoOff() {
  const HANDLE input = StandardHandle(0);
  DWORD mode = 0;
  if (!IsConsole(input) || !GetConsoleMode(input, &mode)) return;
  saved_ = mode;
  active_ = SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
}

InputEchoOff::~InputEchoOff() {
  if (active_) SetConsoleMode(StandardHandle(0), static_cast<DWORD>(saved_));
}

DescriptorOutputBuffer::DescriptorOutputBuffer(int descriptor)
    : descriptor_(descriptor), lineBuffered_(false), buffer_(kBufferSize) {
  console_ = descriptor <= 2 && IsConsole(StandardHandle(descriptor));
  lineBuffered_ = console_;
  // A file or a pipe gets CR LF line ends from the C library's text mode.
  if (!console_) _setmode(descriptor, _O_TEXT);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

int DescriptorOutputBuffer::WriteOut(const char* data, std::size_t left) {
  if (console_) {
    pending_.append(data, left);
    const std::size_t whole = WholeCharacters(pending_);
    const std::wstring wide = windows::Wide(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    const wchar_t* text = wide.data();
    std::size_t wideLeft = wide.size();
    while (wideLeft > 0) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wideLeft, 1 << 14));
      if (!WriteConsoleW(StandardHandle(descriptor_), text, chunk, &written, nullptr) ||
          written == 0)
        return windows::ErrnoOf(GetLastError());
      text += written;
      wideLeft -= written;
    }
    return 0;
  }
  while (left > 0) {
    const int n = _write(descriptor_, data, static_cast<unsigned>(std::min<std::size_t>(left, 1 << 30)));
    if (n < 0) return errno;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace pelmorant
