#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <QTemporaryDir>

// A fresh directory that is the working directory while the object lives.
class TWorkingDir {
 public:
  TWorkingDir() : FPrevious(std::filesystem::current_path()) { std::filesystem::current_path(Path()); }
  ~TWorkingDir() {
    std::error_code ignored;
    std::filesystem::current_path(FPrevious, ignored);
  }
  TWorkingDir(const TWorkingDir&) = delete;
  TWorkingDir& operator=(const TWorkingDir&) = delete;

  std::filesystem::path Path() const { return FDir.path().toStdString(); }

  // Writes the settings file of this directory.
  void WriteSettings(const std::string& Text) const { std::ofstream(Path() / "Fennimark.ini") << Text; }

 private:
  std::filesystem::path FPrevious;
  QTemporaryDir FDir;
};
