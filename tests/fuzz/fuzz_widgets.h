// What the fuzz targets that drive the monitor's windows share: an
// application for widgets on the offscreen platform whose configuration
// files (layouts, tool files) live in a folder of the run's own, never in
// the user's.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// The font configuration library keeps what it allocates while it reads its
// configuration, once, for the life of the process: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Called once, from LLVMFuzzerInitialize, before any window is made.
inline void StartFuzzWidgets(int* pArgc, char*** pArgv)
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: Qt's GUI cannot be torn down among the
    // other objects destroyed at exit.
    static QApplication* pApp = new QApplication(*pArgc, *pArgv);
    (void)pApp;
}
