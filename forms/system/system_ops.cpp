// Dialogs, processes, files and the screen, as the programs call them.
#include "forms/system/system_ops.h"

#include <windows.h>

#include "base/handles.h"
#include "forms/values/gbk.h"
#include "forms/values/gbk_wide.h"
#include "forms/values/to_text.h"

namespace forms {

// The message_box constants are passed to MessageBoxW unchanged, so they must equal the Windows
// flags.
static_assert(message_box::kOk == MB_OK && message_box::kIconError == MB_ICONERROR &&
              message_box::kIconInformation == MB_ICONINFORMATION);

std::int32_t messageBox(const Value& value, std::int32_t flags, const Text& caption) {
  // Other kinds than texts, numbers and logicals show an empty text.
  const Text text = std::holds_alternative<ByteSet>(value) ? Text() : toText(value);
  UINT style = static_cast<UINT>(flags);
  // Unless system-modal is asked for, task-modal is added, so with no owner window the box still
  // disables the thread's top-level windows.
  if (!(style & MB_SYSTEMMODAL)) style |= MB_TASKMODAL;
  const int pressed = MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), style);
  // MessageBoxW returns IDOK = 1 and IDCANCEL = 2, so OK maps to 0 and Cancel to 1. A failed call
  // returns 0, which maps to -1.
  return pressed - 1;
}

int showCommandOfWindowMode(std::int32_t mode) {
  static const int kShow[] = {SW_HIDE,          SW_SHOWNORMAL,     SW_SHOWMINIMIZED,
                              SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE, SW_MINIMIZE};
  // Out-of-range modes are clamped: 0 is read as 1 (hidden), and 9 as 6 (minimized).
  mode = mode < 1 ? 1 : mode > 6 ? 6 : mode;
  return kShow[mode - 1];
}

bool runProgram(const Text& commandLine, bool wait, std::int32_t windowMode) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(showCommandOfWindowMode(windowMode));
  PROCESS_INFORMATION pi{};
  Text line = commandLine;
  // CreateProcessA needs a writable, zero-terminated command line, so a copy is passed rather than
  // the caller's text.
  line.push_back('\0');
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  base::KernelHandle process(pi.hProcess), thread(pi.hThread);
  if (wait)
    WaitForSingleObject(process.get(), INFINITE);
  else
    WaitForInputIdle(process.get(), 1000);
  return true;
}

Text getRunDirectory() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path that fills the whole buffer may be cut short, so it is treated as empty. For
  // C:\app\x.exe, the result is C:\app.
  const Text p(path, n < MAX_PATH ? n : 0);
  const std::size_t afterSlash = gbkAfterLastOf(p, "\\");
  return afterSlash == 0 ? Text() : p.substr(0, afterSlash - 1);
}

bool createDirectory(const Text& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }
bool deleteFile(const Text& path) { return DeleteFileA(path.c_str()) != FALSE; }

std::int32_t getScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t getScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace forms
