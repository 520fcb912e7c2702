// Why a serial device cannot be used, in the user's language: the words the
// port tabs, the port list and the quick connect window show for a failure
// of the serial device layer.
#pragma once

#include <QString>

#include "monitor/ports/serial_holders.h"

// One or two sentences, naming the program that holds the device, the lock
// file that locks it, or the group a user needs to open it.
QString SerialOpenFailureText(const UART_OPEN_FAILURE_T& Failure);
