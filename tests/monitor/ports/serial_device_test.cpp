/*
 * Runs the serial device layer against pseudo-terminals that stand in for a receiver: opening,
 * reading, writing, changing rate, closing and losing the device, along with the errors left when
 * an open fails. CUartProcess is driven directly, and PtyReceiver reports what reached the other
 * end, such as its line rate, its flags and the text it received. Other tests cover the line-flag
 * mapping, the transmit area's single block, and rate detection, which probes rates in a fixed
 * order and can be stopped early. The last test feeds made-up udev records to SerialPortsOf and
 * then checks this machine's own list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "monitor/ports/serial_device.h"
#include "monitor/ports/serial_port_list.h"
#include "support/monitor/pty_receiver.h"

namespace
{
// Reads until Want bytes came or a second has passed.
std::string ReadSome(CUartProcess& Dev, size_t Want)
{
    std::string got;
    uint8_t buf[256];
    // A fixed deadline ends the loop even when the device stays silent, so the result can be
    // shorter than Want.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < Want && std::chrono::steady_clock::now() < end)
    {
        uint32_t n = 0;
        // Only a result of 1 adds bytes; any other result adds nothing, and the loop tries again
        // until the second is up.
        if (Dev.ReadData(buf, sizeof(buf), &n) == 1)
            got.append(reinterpret_cast<char*>(buf), n);
    }
    return got;
}
} // namespace

TEST(SerialDevice, OpensReadsAndWritesAPseudoTerminal)
{
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess dev;
    dev.SetTiming(FastUartTiming());
    // The open also sets the rate on the other end, which the next check reads back from the slave
    // side.
    ASSERT_EQ(dev.OpenPort(rx.Name().c_str(), 115200), 1) << dev.GetErrorText();
    EXPECT_TRUE(dev.IsOpen());
    EXPECT_EQ(rx.SlaveRate(), 115200u);

    uint8_t buf[64];
    // n starts at 99, so the check below proves that an empty read writes 0 into it as well as
    // returning 0.
    uint32_t n = 99;
    EXPECT_EQ(dev.ReadData(buf, sizeof(buf), &n), 0);
    EXPECT_EQ(n, 0u);

    rx.Send("#BESTPOSA\r\n");
    // 11 is the length of "#BESTPOSA" (9) plus CR LF (2).
    EXPECT_EQ(ReadSome(dev, 11), "#BESTPOSA\r\n");

    // 13 counts "log version" (11) plus CR LF.
    ASSERT_EQ(dev.WriteData("log version\r\n", 13), 1);
    EXPECT_TRUE(rx.WaitForText("log version\r\n", 20000));

    // Changing the rate on an open port takes effect on the line at once, as seen from the slave
    // side.
    ASSERT_EQ(dev.SetBaudRate(460800), 1);
    EXPECT_EQ(rx.SlaveRate(), 460800u);
    EXPECT_EQ(dev.GetBaudRate(), 460800u);

    // After close, both read and write return 0 instead of acting on a descriptor that is gone.
    dev.ClosePort();
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_EQ(dev.ReadData(buf, sizeof(buf), &n), 0);
    EXPECT_EQ(dev.WriteData("x", 1), 0);
}

TEST(SerialDevice, AWriteKeepsReceivedBytesThatWereNotReadYet)
{
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess dev;
    dev.SetTiming(FastUartTiming());
    ASSERT_EQ(dev.OpenPort(rx.Name().c_str(), 115200), 1);

    rx.Send("<VERSION OK\r\n");
    // The pause lets the reply reach the device before the write, so the write has unread input
    // pending that it must not drop.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(dev.WriteData("unlogall\r\n", 10), 1);
    // 13 is "<VERSION OK" (11) plus CR LF.
    EXPECT_EQ(ReadSome(dev, 13), "<VERSION OK\r\n");
    EXPECT_TRUE(rx.WaitForText("unlogall\r\n", 20000));
}

TEST(SerialDevice, LineSettingsOfTheRecordBecomeTermiosFlags)
{
    struct CASE_T
    {
        uint8_t ByteSize, Parity, StopBits;
        unsigned Flags;
    };
    // Parity 0 to 4 maps to none, odd, even, mark (PARODD with CMSPAR) and space (CMSPAR alone);
    // StopBits 1 gives CSTOPB only with 5 data bits.
    const CASE_T cases[] = {
        {8, 0, 0, CS8},
        {8, 0, 1, CS8}, // no 1.5 stop bits with 8 data bits
        {7, 2, 2, CS7 | PARENB | CSTOPB},
        {8, 1, 0, CS8 | PARENB | PARODD},
        {8, 3, 0, CS8 | PARENB | PARODD | CMSPAR},
        {8, 4, 0, CS8 | PARENB | CMSPAR},
        {5, 0, 1, CS5 | CSTOPB},
        {6, 0, 0, CS6},
    };
    for (const CASE_T& c : cases)
        EXPECT_EQ(UartLineFlags(c.ByteSize, c.Parity, c.StopBits), c.Flags)
            << int(c.ByteSize) << "/" << int(c.Parity) << "/" << int(c.StopBits);

    // A pseudo-terminal keeps the rate and the stop bits (it forces 8 bits, no parity).
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess dev;
    ASSERT_EQ(dev.OpenPort(rx.Name().c_str(), 9600, 7, 2, 2), 1);
    EXPECT_EQ(rx.SlaveRate(), 9600u);
    EXPECT_TRUE(rx.SlaveCflag() & CSTOPB);
    ASSERT_EQ(dev.OpenPort(rx.Name().c_str(), 19200, 8, 0, 0), 1);
    EXPECT_EQ(rx.SlaveRate(), 19200u);
    EXPECT_FALSE(rx.SlaveCflag() & CSTOPB);
    dev.ClosePort();
    // The open refuses a rate under 4800 and leaves the device closed.
    EXPECT_EQ(dev.OpenPort(rx.Name().c_str(), 2400, 8, 0, 0), 0) << "rates below 4800 ask for detection";
    EXPECT_FALSE(dev.IsOpen());
}

TEST(SerialDevice, OpenFailuresLeaveTheErrorText)
{
    CUartProcess dev;
    EXPECT_EQ(dev.OpenPort("/dev/does-not-exist", 115200), 0);
    // A missing path and a bare name that finds no device both get the same message, which is
    // built from the name as given.
    EXPECT_EQ(dev.GetErrorText(), "/dev/does-not-exist has been opened, please detect the device!");
    EXPECT_EQ(dev.OpenPort("ttyNoSuchPort7", 115200), 0);
    EXPECT_EQ(dev.GetErrorText(), "ttyNoSuchPort7 has been opened, please detect the device!");
    // A bare name gains the /dev/ prefix, and a path that already starts with /dev stays as it is.
    EXPECT_EQ(CUartProcess::DevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(CUartProcess::DevicePath("/dev/ttyACM1"), "/dev/ttyACM1");

    // The device is used by one port at a time.
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess first, second;
    ASSERT_EQ(first.OpenPort(rx.Name().c_str(), 115200), 1);
    // While first holds the device, a second open is refused with the same message as a missing
    // device.
    EXPECT_EQ(second.OpenPort(rx.Name().c_str(), 115200), 0);
    EXPECT_EQ(second.GetErrorText(), rx.Name() + " has been opened, please detect the device!");
    first.ClosePort();
    EXPECT_EQ(second.OpenPort(rx.Name().c_str(), 115200), 1);
}

// A process the monitor starts (a web view's browser, a script) holds every
// open device, with its lock, from its fork to its exec: a port opened in
// that moment waits for it instead of finding the device busy.
TEST(SerialDevice, ADeviceHeldForAMomentByAStartingProcessOpens)
{
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess first;
    ASSERT_EQ(first.OpenPort(rx.Name().c_str(), 115200), 1);
    // The child gets copies of first's open descriptors from fork and keeps them for about 60 ms.
    const pid_t child = ::fork();
    if (child == 0)
    {
        // 60 * 1000 * 1000 ns is 60 ms.
        const timespec moment{0, 60 * 1000 * 1000};
        ::nanosleep(&moment, nullptr);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // The parent closes at once, so second opens while the child still holds its copy and must
    // wait instead of failing.
    first.ClosePort();
    CUartProcess second;
    EXPECT_EQ(second.OpenPort(rx.Name().c_str(), 115200), 1) << second.GetErrorText();
    ::waitpid(child, nullptr, 0);
}

TEST(SerialDevice, AVanishedDeviceIsReportedAsLost)
{
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess dev;
    // A read timeout far beyond any scheduling delay of a loaded machine
    // tells "no wait" from "waited the timeout out".
    UART_TIMING_T timing = FastUartTiming();
    timing.ReadTimeout = 3000;
    dev.SetTiming(timing);
    ASSERT_EQ(dev.OpenPort(rx.Name().c_str(), 115200), 1);
    rx.Unplug();

    uint8_t buf[64];
    uint32_t n = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // The unplugged pty is reported at once as lost and the device is closed, so the calls after
    // it return 0.
    EXPECT_EQ(dev.ReadData(buf, sizeof(buf), &n), UART_READ_LOST);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500)) << "no wait for a lost device";
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_EQ(dev.ReadData(buf, sizeof(buf), &n), 0);
    EXPECT_EQ(dev.WriteData("x", 1), 0);
}

TEST(SerialDevice, AWriteThatTheDeviceNeverTakesGivesUp)
{
    // Nobody reads the master: the pty fills and stops taking bytes.
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    CUartProcess dev;
    dev.SetTiming(FastUartTiming());
    ASSERT_EQ(dev.OpenPort(name, 115200), 1);
    // 1 << 20 is 1,048,576 bytes, far more than a pty with no reader on the master side will take.
    const std::vector<uint8_t> big(1 << 20, 'x');
    const auto t0 = std::chrono::steady_clock::now();
    // The write gives up with 0 instead of blocking, and the next line bounds how long it may
    // take.
    EXPECT_EQ(dev.WriteData(big.data(), static_cast<uint32_t>(big.size())), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    dev.ClosePort();
    ::close(slave);
    ::close(master);
}

TEST(SerialDevice, TransmitAreaHoldsOneBlockUntilItIsWritten)
{
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess dev;
    dev.SetTiming(FastUartTiming());
    ASSERT_EQ(dev.OpenPort(rx.Name().c_str(), 115200), 1);
    EXPECT_EQ(dev.QueueSend("first", 5), 1);
    // The area holds one block, so a second block is refused while the first one waits.
    EXPECT_EQ(dev.QueueSend("second", 6), 0);
    const std::vector<uint8_t> tooBig(UART_MAX_READ + 1, 0);
    dev.DiscardTransmit();
    // One byte over UART_MAX_READ is refused even though the area is empty.
    EXPECT_EQ(dev.QueueSend(tooBig.data(), static_cast<uint32_t>(tooBig.size())), 0);
    EXPECT_EQ(dev.QueueSend("third", 5), 1);
    EXPECT_EQ(dev.FlushTransmit(), 1);
    EXPECT_EQ(dev.GetTransmitLength(), 0u);
    EXPECT_TRUE(rx.WaitForText("third", 20000));
    // Only "third" arrives, which shows that the discarded "first" was never written.
    EXPECT_EQ(rx.Received(), "third");
}

// The fake receiver answers "VERSION" only while the line runs at its rate.
TEST(SerialDevice, RateDetectionFindsTheRateAtWhichTheReceiverAnswers)
{
    struct CASE_T
    {
        uint32_t ReceiverRate;
        int Expected;
        std::vector<uint32_t> Probed;
    };
    // Rates are probed in the order 115200, 460800, 230400, 9600, and the probe stops at the first
    // rate that answers; 57600 is not in that order, so all four rates are tried and the result is
    // 0.
    const CASE_T cases[] = {
        {115200, 115200, {115200}},
        {230400, 230400, {115200, 460800, 230400}},
        {9600, 9600, {115200, 460800, 230400, 9600}},
        {57600, 0, {115200, 460800, 230400, 9600}},
    };
    for (const CASE_T& c : cases)
    {
        SCOPED_TRACE(c.ReceiverRate);
        std::mutex m;
        std::vector<uint32_t> probed;
        PtyReceiver rx(
            [&](ReceiverLine& self, const std::string& chunk)
            {
                if (chunk.find("VERSION\r\n") == std::string::npos)
                    return;
                // The slave's rate at the moment the command arrives tells which rate is being
                // probed.
                const uint32_t rate = self.SlaveRate();
                {
                    // The mutex guards probed between the receiver's callback and the check at the
                    // end of the loop.
                    std::lock_guard<std::mutex> lock(m);
                    probed.push_back(rate);
                }
                if (rate == c.ReceiverRate)
                    self.Send("\r\n<VERSION\r\n<     1 \r\n<     \"ZV100\" \"R3.1.0\"\r\n[COM1]");
            });
        ASSERT_TRUE(rx.Plug());
        CUartProcess dev;
        dev.SetTiming(FastUartTiming());
        EXPECT_EQ(dev.AutoDetectBaudRate(rx.Name().c_str(), "VERSION\r\nVERSION\r\n"), c.Expected);
        // Detection changes the read timeout while it probes and puts the configured value back
        // when it is done.
        EXPECT_EQ(dev.GetReadTimeout(), FastUartTiming().ReadTimeout);
        rx.Unplug();
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(probed, c.Probed);
    }
    CUartProcess dev;
    // A device that cannot be opened gives -1, unlike 0 for a device where no rate answered.
    EXPECT_EQ(dev.AutoDetectBaudRate("/dev/does-not-exist", "VERSION\r\n"), -1);
}

TEST(SerialDevice, RateDetectionEndsEarlyWhenItsOwnerCloses)
{
    PtyReceiver rx;
    ASSERT_TRUE(rx.Plug());
    CUartProcess dev; // the slow timings of a real port
    std::atomic<bool> stop{false};
    // Detection polls this check and ends once it returns true.
    dev.SetStopCheck([&] { return stop.load(); });
    std::thread closer(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            stop = true;
        });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(dev.AutoDetectBaudRate(rx.Name().c_str(), "VERSION\r\n"), 0);
    // With the stop set at 150 ms, the bound leaves no time to finish probing at the slow timings.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(600));
    closer.join();
}

// The tty devices of a machine as libudev gives them: on-board UARTs of
// several makes, USB adapters and modems, Bluetooth and USB gadget lines,
// the 8250 driver's unused lines (whose parent is the 8250 platform device
// on older kernels and a serial-base port on newer ones) and the virtual
// terminals.
TEST(SerialPortList, EveryTtyDeviceOnADeviceIsAPortButThe8250Placeholders)
{
    struct
    {
        const char* SysName;
        bool bParent;
        const char* ParentDriver;
        const char* Type;
    } const devices[] = {
        {"ttyS0", true, "port", "4"},
        {"ttyS1", true, "port", "0"},
        {"ttyS2", true, "serial8250", "4"},
        {"ttyS3", true, "serial8250", "0"},
        {"ttyS4", true, "serial8250", ""},
        {"ttyS10", true, "serial", "4"},
        {"ttyAMA0", true, "uart-pl011", "32"},
        {"ttymxc1", true, "imx-uart", "62"},
        {"ttyTHS2", true, "serial-tegra", "5"},
        {"ttyO2", true, "omap_uart", "4"},
        {"ttyUSB0", true, "ftdi_sio", ""},
        {"ttyACM0", true, "cdc_acm", ""},
        {"rfcomm0", false, "", ""},
        {"ttyGS0", false, "", ""},
        {"tty1", false, "", ""},
        {"console", false, "", ""},
        {"ptmx", false, "", ""},
    };
    std::vector<SERIAL_UDEV_DEVICE_T> list;
    for (const auto& d : devices)
    {
        SERIAL_UDEV_DEVICE_T device;
        device.Subsystem = "tty";
        device.SysName = d.SysName;
        device.DevNode = QString("/dev/") + d.SysName;
        device.bHasParent = d.bParent;
        device.ParentDriver = d.ParentDriver;
        device.Type = d.Type;
        list.push_back(device);
    }
    // No node, or another subsystem: no port.
    SERIAL_UDEV_DEVICE_T nodeless = list.front();
    nodeless.SysName = "ttyUSB9";
    nodeless.DevNode.clear();
    SERIAL_UDEV_DEVICE_T other = list.front();
    other.Subsystem = "usb";
    other.DevNode = "/dev/bus/usb/001/002";
    list.push_back(nodeless);
    list.push_back(other);

    // The expected order compares runs of digits as numbers (ttyS2 before ttyS10) and puts
    // capitals before lowercase (ttyUSB0 before ttymxc1); the nodeless entry and the usb entry do
    // not appear.
    EXPECT_EQ(SerialPortsOf(list),
              QStringList({"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyAMA0", "/dev/ttyGS0", "/dev/ttyO2", "/dev/ttyS0",
                           "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyTHS2", "/dev/ttyUSB0", "/dev/ttymxc1"}));

    // This machine's own list, through libudev: every port listed is there.
    QStringList ports;
    QString error;
    // A result of 0 means the enumeration succeeded; otherwise error holds the reason.
    ASSERT_EQ(EnumSerialPorts(ports, error), 0) << error.toStdString();
    for (const QString& name : ports)
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
}
