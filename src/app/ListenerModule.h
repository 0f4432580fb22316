#pragma once

#include <QString>
#include <QStringList>

#include "remote/listeners/ListenerEntry.h"

// The network listeners' entry point, or null with the reason in Error. On Linux their code is a module
// loaded at the first call (ListenerModule.cpp), so that a clock without listeners never maps their
// libraries; elsewhere it is linked into the program (ListenersLinked.cpp).
TStartListenersEntry FindListenersEntry(QString& Error);

// Linux: the folders the module is looked for in, first to last, for the program in ProgramFolder: the
// program's own (the build tree), then the package's private library folder beside the program's. Never
// the working directory, nor a folder from the environment or the settings.
QStringList ListenerModuleFolders(const QString& ProgramFolder);

// Linux: loads the module from the first of Folders that holds it and finds its entry point; null with the
// reason in Error when no folder holds it, or the one that does holds no module the program can load. A
// module loaded stays loaded until the program ends.
TStartListenersEntry LoadListenerModule(const QStringList& Folders, QString& Error);
