#include <X11/keysym.h>

#include <gtest/gtest.h>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/HotKeyAtoms.h"
#include "platform/hotkeys/x11/X11KeySyms.h"

namespace {

TEST(HotKeyAtomsTest, NamesAreCountedAndIdentifiersReused) {
  THotKeyAtoms atoms;
  const uint16_t first = atoms.Add("tavendry1");
  const uint16_t second = atoms.Add("tavendry2");
  EXPECT_EQ(first, 0xC000);
  EXPECT_EQ(second, 0xC001);
  EXPECT_EQ(atoms.Add("tavendry1"), first);
  atoms.Delete(first);
  EXPECT_EQ(atoms.Size(), 2u);  // one reference is left
  atoms.Delete(first);
  EXPECT_EQ(atoms.Size(), 1u);
  atoms.Delete(0x1234);                      // unknown: nothing happens
  EXPECT_EQ(atoms.Add("tavendry3"), first);  // the lowest free identifier
}

TEST(HotKeyAtomsTest, FullTableGivesZero) {
  THotKeyAtoms atoms;
  for (int i = 0; i < 0x4000; ++i) {
    ASSERT_NE(atoms.Add("a" + std::to_string(i)), 0);
  }
  EXPECT_EQ(atoms.Add("one too many"), 0);
}

TEST(X11KeySymsTest, KeyCodesOfTheHotKeysMapToTheirSymbols) {
  struct TCase {
    uint32_t VirtualKey;
    uint32_t Symbol;
    uint32_t WithoutNumLock;
  };
  const TCase cases[] = {
      {0x70, XK_F1, 0},
      {0x75, XK_F6, 0},
      {0x60, XK_KP_0, XK_KP_Insert},
      {0x65, XK_KP_5, XK_KP_Begin},
      {0x69, XK_KP_9, XK_KP_Prior},
      {0x25, XK_Left, 0},
      {0x27, XK_Right, 0},
      {0x41, 0, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(X11KeySyms::OfVirtualKey(c.VirtualKey), c.Symbol) << std::hex << c.VirtualKey;
    EXPECT_EQ(X11KeySyms::KeypadNavigation(c.VirtualKey), c.WithoutNumLock) << std::hex << c.VirtualKey;
  }
}

}  // namespace
