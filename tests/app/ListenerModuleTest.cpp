#include "app/ListenerModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include "QtPrinters.h"

namespace {

// The module's file name, and stand-ins that do or do not export the entry point (ListenerModuleStub.cpp).
const QString kModuleFile = QStringLiteral(TAVENDRY_LISTENER_MODULE_FILE);
enum class TStub { None, NoLibrary, WithoutEntry, WithEntry };

// Two folders, each holding one stand-in under the module's name (or nothing).
class TModuleFolders {
 public:
  TModuleFolders(TStub First, TStub Second) {
    Put(First, Folder(0));
    Put(Second, Folder(1));
  }
  QString Folder(int Index) const { return FDir.filePath(QString::number(Index)); }
  QStringList Folders() const { return {Folder(0), Folder(1)}; }

 private:
  void Put(TStub Stub, const QString& Folder) const {
    QDir().mkpath(Folder);
    const QString path = QDir(Folder).filePath(kModuleFile);
    switch (Stub) {
      case TStub::None:
        break;
      case TStub::NoLibrary: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
        break;
      }
      case TStub::WithoutEntry:
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVENDRY_STUB_WITHOUT_ENTRY), path));
        break;
      case TStub::WithEntry:
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVENDRY_STUB_WITH_ENTRY), path));
        break;
    }
  }

  QTemporaryDir FDir;
};

// The file a function was loaded from.
QString LoadedFrom(TStartListenersEntry Entry) {
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(Entry), &info) != 0 ? QString::fromLocal8Bit(info.dli_fname)
                                                            : QString();
}

TEST(ListenerModuleTest, TheFirstFolderThatHoldsTheModuleIsTheOneLoadedAndItsFaultsAreNamed) {
  struct TCase {
    TStub First, Second;
    int LoadedFrom;  // the folder whose module gives the entry point; -1: none does
    QString Error;   // a part of the reason, with {0} and {1} for the folders
  };
  const TCase cases[] = {
      {TStub::None, TStub::None, -1, QStringLiteral("%1 is in none of {0}, {1}").arg(kModuleFile)},
      {TStub::None, TStub::WithEntry, 1, {}},
      {TStub::WithEntry, TStub::WithEntry, 0, {}},
      // A module that is there but cannot serve is named, not passed over for another.
      {TStub::NoLibrary, TStub::WithEntry, -1, QStringLiteral("{0}/%1 cannot be loaded: ").arg(kModuleFile)},
      {TStub::WithoutEntry, TStub::WithEntry, -1,
       QStringLiteral("{0}/%1 has no TavendryStartListeners").arg(kModuleFile)},
  };
  for (const TCase& test : cases) {
    const TModuleFolders folders(test.First, test.Second);
    const QString expectedError = QString(test.Error)
                                      .replace(QStringLiteral("{0}"), folders.Folder(0))
                                      .replace(QStringLiteral("{1}"), folders.Folder(1));
    SCOPED_TRACE(expectedError.toStdString());
    QString error;
    const TStartListenersEntry entry = LoadListenerModule(folders.Folders(), error);
    if (test.LoadedFrom < 0) {
      EXPECT_EQ(entry, nullptr);
      EXPECT_TRUE(error.startsWith(expectedError)) << error.toStdString();
    } else {
      ASSERT_NE(entry, nullptr) << error.toStdString();
      EXPECT_EQ(LoadedFrom(entry), QDir(folders.Folder(test.LoadedFrom)).filePath(kModuleFile));
    }
  }
}

// The program installed in the binary folder looks in the private library folder the module is installed
// to, and before that only in its own folder.
TEST(ListenerModuleTest, TheInstalledProgramLooksInThePrivateLibraryFolder) {
  const QString bindir = QStringLiteral(TAVENDRY_INSTALL_FULL_BINDIR);
  EXPECT_EQ(ListenerModuleFolders(bindir),
            QStringList({bindir, QStringLiteral(TAVENDRY_INSTALL_PRIVATE_LIBDIR)}));
}

}  // namespace
