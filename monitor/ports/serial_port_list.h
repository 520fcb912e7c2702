// The system's serial ports, as udev lists them: every device of the "tty"
// subsystem that stands on a parent device (a UART, a USB adapter, a modem
// function), and the serial lines whose drivers give them none (Bluetooth
// "rfcomm" and USB gadget "ttyGS" ports), leaving out the kernel's unused
// 8250 placeholders. A device not listed (a pseudo-terminal) is opened by
// its path all the same.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One device of the "tty" subsystem as libudev gives it.
struct SERIAL_UDEV_DEVICE_T
{
    QString Subsystem; // "tty"
    QString DevNode;   // "/dev/ttyS0"; empty for a device without a node
    QString SysName;   // "ttyS0"
    bool bHasParent = false;
    QString ParentDriver; // "ftdi_sio", "cdc_acm", "serial8250", "port", ...
    // The serial core's port type (the device's "type" attribute); "0" for a
    // line without a UART behind it, empty when the device has none.
    QString Type;
};

// The tty devices udev knows; false when udev cannot be asked.
bool ListUdevTtyDevices(std::vector<SERIAL_UDEV_DEVICE_T>* pDevices);
// The device paths of the serial ports among Devices, sorted by name and
// number ("/dev/ttyS2" before "/dev/ttyS10").
QStringList SerialPortsOf(const std::vector<SERIAL_UDEV_DEVICE_T>& Devices);

// Fills List with the serial ports of the system. Returns 0, or 1 with Error
// "Do not have valid Uart!" when the system's list cannot be read.
int EnumSerialPorts(QStringList& List, QString& Error);
// Replaces the system's list that EnumSerialPorts reads (tests list
// pseudo-terminals); an empty function restores it.
void SetSerialPortLister(std::function<int(QStringList& List, QString& Error)> Lister);
