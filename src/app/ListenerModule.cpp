#include "app/ListenerModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The module's file name and its installed folder relative to the program's, from the build
// (src/CMakeLists.txt).
constexpr char kModuleFile[] = TAVENDRY_LISTENER_MODULE;
constexpr char kInstalledFolder[] = TAVENDRY_LISTENER_FOLDER;

}  // namespace

QStringList ListenerModuleFolders(const QString& ProgramFolder) {
  const QDir program(ProgramFolder);
  return {program.absolutePath(),
          QDir::cleanPath(program.absoluteFilePath(QString::fromUtf8(kInstalledFolder)))};
}

TStartListenersEntry LoadListenerModule(const QStringList& Folders, QString& Error) {
  const QString fileName = QString::fromUtf8(kModuleFile);
  for (const QString& folder : Folders) {
    const QString path = QDir(folder).absoluteFilePath(fileName);
    if (!QFileInfo::exists(path)) {
      continue;
    }
    // RTLD_NOW: a module that lacks one of its symbols is refused here, not at a later call.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      Error = QStringLiteral("%1 cannot be loaded: %2")
                  .arg(path, QString::fromLocal8Bit(why != nullptr ? why : "?"));
      return nullptr;
    }
    const auto entry = reinterpret_cast<TStartListenersEntry>(dlsym(handle, kStartListenersEntryName));
    if (entry == nullptr) {
      Error = QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(kStartListenersEntryName));
      dlclose(handle);
      return nullptr;
    }
    return entry;  // never closed: the listeners' code runs until the program ends
  }
  Error = QStringLiteral("%1 is in none of %2").arg(fileName, Folders.join(QStringLiteral(", ")));
  return nullptr;
}

TStartListenersEntry FindListenersEntry(QString& Error) {
  return LoadListenerModule(ListenerModuleFolders(QCoreApplication::applicationDirPath()), Error);
}
