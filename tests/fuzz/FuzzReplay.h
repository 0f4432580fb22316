#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

// Replays every kept input of the fuzz folders Folders (below Root; notes in .md files are skipped) through
// Check, which returns what went wrong, empty when nothing did; expects it empty for each and at least one
// input in all.
template <class TCheck>
void ReplayFuzzInputs(const std::filesystem::path& Root, std::initializer_list<const char*> Folders,
                      TCheck Check) {
  int replayed = 0;
  for (const char* folder : Folders) {
    for (const auto& entry : std::filesystem::directory_iterator(Root / folder)) {
      if (entry.path().extension() == ".md") {
        continue;
      }
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
      EXPECT_EQ(Check(data), "") << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}
