// delay: a pause of the asked milliseconds, not of the scheduler's tick. On stock
// Windows a 1 ms Sleep lasts the timer period (about 15.6 ms), which made the updater's
// start-up wait of a thousand 1 ms pauses last some 16 seconds.
#include <windows.h>
#include <mmsystem.h>

#include "base/handles.h"
#include "forms/system/system_ops.h"

namespace forms {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// A timer that ends a wait when it is due rather than at the next tick (Windows 10 1803
// on). Looked up at run time: the programs also run on systems without it.
base::KernelHandle makeHighResolutionTimer() {
  using Create = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
  const auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateWaitableTimerExW")));
  if (!create) return base::KernelHandle();
  return base::KernelHandle(
      create(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
}

HANDLE highResolutionTimer() {
  thread_local base::KernelHandle timer = makeHighResolutionTimer();
  return timer.get();
}

void waitOnTimer(HANDLE timer, DWORD ms) {
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;  // relative, in 100 ns
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
    WaitForSingleObject(timer, INFINITE);
  else
    Sleep(ms);
}

// Sleep with the timer period at 1 ms for the time of the pause.
void sleepAtFinePeriod(DWORD ms) {
  const bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
  Sleep(ms);
  if (raised) timeEndPeriod(1);
}

}  // namespace

// The way is chosen by what the system offers, never by timing tries of each: the
// high-resolution timer wherever it can be made, the fine period elsewhere (before
// Windows 10 1803). On a busy machine a try is decided by the scheduler, and under Wine a
// 1 ms Sleep at a low priority yields behind busy programs for some 130 ms.
void delay(std::int32_t ms) {
  if (ms <= 0) {
    Sleep(0);
    return;
  }
  if (HANDLE timer = highResolutionTimer())
    waitOnTimer(timer, static_cast<DWORD>(ms));
  else
    sleepAtFinePeriod(static_cast<DWORD>(ms));
}

}  // namespace forms
