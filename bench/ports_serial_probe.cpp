// Finding out whether a serial port is free: the look for lock files and for
// another process that has the device open (every descriptor of every process
// under /proc), then the open and lock. The port list and quick connect
// windows probe every listed port this way, and every open of a port does
// the look twice; the figure depends on how many descriptors the machine's
// processes hold (the counter "fds").
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <string>

#include "monitor/ports/serial_device.h"
#include "support/monitor/pty_receiver.h"

namespace
{
int CountDescriptors()
{
    int n = 0;
    if (DIR* pProc = ::opendir("/proc"))
    {
        while (const dirent* pEntry = ::readdir(pProc))
        {
            DIR* pFds = ::opendir((std::string("/proc/") + pEntry->d_name + "/fd").c_str());
            if (pFds == nullptr)
                continue;
            while (::readdir(pFds) != nullptr)
                ++n;
            ::closedir(pFds);
        }
        ::closedir(pProc);
    }
    return n;
}

// Times Step on a free pseudo-terminal; Step returns false when it failed.
template <typename STEP_T> void OnAFreePort(benchmark::State& state, STEP_T Step)
{
    PtyReceiver line;
    if (!line.Plug())
    {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CUartProcess dev;
    for (auto _ : state)
    {
        if (!Step(dev, line.Name().c_str()))
        {
            state.SkipWithError("the port is not free");
            return;
        }
    }
}

void BM_SerialProbeOfAFreePort(benchmark::State& state)
{
    OnAFreePort(state, [](CUartProcess& Dev, const char* pName) { return Dev.ProbePort(pName) == 1; });
    state.counters["fds"] = CountDescriptors();
}
BENCHMARK(BM_SerialProbeOfAFreePort)->Unit(benchmark::kMillisecond);

void BM_SerialOpenAndClose(benchmark::State& state)
{
    OnAFreePort(state,
                [](CUartProcess& Dev, const char* pName)
                {
                    const bool bOpened = Dev.OpenPort(pName, 115200) == 1;
                    Dev.ClosePort();
                    return bOpened;
                });
}
BENCHMARK(BM_SerialOpenAndClose)->Unit(benchmark::kMillisecond);
} // namespace
