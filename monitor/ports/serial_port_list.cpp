#include "monitor/ports/serial_port_list.h"

#include <algorithm>
#include <libudev.h>

namespace
{
// "/dev/ttyS10" sorts after "/dev/ttyS2": by the text before the trailing
// number, then by the number.
bool NaturalLess(const QString& a, const QString& b)
{
    auto split = [](const QString& s, QString* head)
    {
        int i = s.size();
        while (i > 0 && s.at(i - 1).isDigit())
            --i;
        *head = s.left(i);
        return s.mid(i).toULongLong();
    };
    QString ha, hb;
    const qulonglong na = split(a, &ha);
    const qulonglong nb = split(b, &hb);
    if (ha != hb)
        return ha < hb;
    if (na != nb)
        return na < nb;
    return a < b;
}
} // namespace

bool ListUdevTtyDevices(std::vector<SERIAL_UDEV_DEVICE_T>* pDevices)
{
    pDevices->clear();
    udev* pUdev = udev_new();
    if (pUdev == nullptr)
        return false;
    udev_enumerate* pEnum = udev_enumerate_new(pUdev);
    const bool bListed = pEnum != nullptr && udev_enumerate_add_match_subsystem(pEnum, "tty") >= 0 &&
                         udev_enumerate_scan_devices(pEnum) >= 0;
    const auto text = [](const char* p) { return QString::fromLocal8Bit(p ? p : ""); };
    udev_list_entry* pEntry = bListed ? udev_enumerate_get_list_entry(pEnum) : nullptr;
    for (; pEntry != nullptr; pEntry = udev_list_entry_get_next(pEntry))
    {
        udev_device* pDevice = udev_device_new_from_syspath(pUdev, udev_list_entry_get_name(pEntry));
        if (pDevice == nullptr)
            continue;
        SERIAL_UDEV_DEVICE_T device;
        device.Subsystem = text(udev_device_get_subsystem(pDevice));
        device.DevNode = text(udev_device_get_devnode(pDevice));
        device.SysName = text(udev_device_get_sysname(pDevice));
        device.Type = text(udev_device_get_sysattr_value(pDevice, "type")).trimmed();
        // The parent belongs to the device and goes with it.
        if (udev_device* pParent = udev_device_get_parent(pDevice))
        {
            device.bHasParent = true;
            device.ParentDriver = text(udev_device_get_driver(pParent));
        }
        pDevices->push_back(device);
        udev_device_unref(pDevice);
    }
    if (pEnum != nullptr)
        udev_enumerate_unref(pEnum);
    udev_unref(pUdev);
    return bListed;
}

QStringList SerialPortsOf(const std::vector<SERIAL_UDEV_DEVICE_T>& Devices)
{
    QStringList list;
    for (const SERIAL_UDEV_DEVICE_T& device : Devices)
    {
        if (device.Subsystem != QLatin1String("tty") || device.DevNode.isEmpty())
            continue;
        // The 8250 driver registers a number of lines whether or not a UART
        // is behind them; those without one report the port type 0. On
        // kernels whose lines have no "type" yet, such a line is not told
        // from a real one and is left out.
        if (device.Type == QLatin1String("0") ||
            (device.Type.isEmpty() && device.ParentDriver == QLatin1String("serial8250")))
            continue;
        // Virtual consoles and the like stand on no device; of those only
        // the serial lines of Bluetooth and of a USB gadget are ports.
        if (!device.bHasParent && !device.SysName.startsWith(QLatin1String("rfcomm")) &&
            !device.SysName.startsWith(QLatin1String("ttyGS")))
            continue;
        list.append(device.DevNode);
    }
    std::sort(list.begin(), list.end(), NaturalLess);
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

namespace
{
std::function<int(QStringList&, QString&)>& InstalledLister()
{
    static std::function<int(QStringList&, QString&)> lister;
    return lister;
}
} // namespace

void SetSerialPortLister(std::function<int(QStringList& List, QString& Error)> NewLister)
{
    InstalledLister() = std::move(NewLister);
}

int EnumSerialPorts(QStringList& List, QString& Error)
{
    if (InstalledLister())
        return InstalledLister()(List, Error);
    List.clear();
    Error.clear();
    std::vector<SERIAL_UDEV_DEVICE_T> devices;
    if (!ListUdevTtyDevices(&devices))
    {
        Error = QStringLiteral("Do not have valid Uart!");
        return 1;
    }
    List = SerialPortsOf(devices);
    return 0;
}
