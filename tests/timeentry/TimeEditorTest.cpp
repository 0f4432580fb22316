#include "timeentry/TimeEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "FakeLocalClock.h"
#include "NamedControls.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "core/ActionGuard.h"
#include "widgets/TouchButton.h"

namespace {

// The time editor alone, owned by a window of its own, in a working directory of its own, with the time
// of day set by the test and error boxes recorded.
class TimeEditorTest : public ::testing::Test {
 protected:
  TimeEditorTest() : FEditor(new TTimeEditor(&FOwner)) {
    FEditor->SetLocalClock(FClock);
    FOwner.show();
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~TimeEditorTest() override { SetActionErrorReport(FPreviousReport); }

  // Opens the editor on Preset and runs Inside once it is up, inside its modal loop; Inside must close it.
  // Returns what the editor hands back.
  std::optional<THmsFields> Edit(const THmsFields& Preset, std::function<void()> Inside) {
    QTimer::singleShot(0, FEditor, [this, Inside = std::move(Inside)] {
      FShownInside = FEditor->isVisible() ? FEditor->DisplayText() : QString();
      FColourInside = FEditor->DisplayColour();
      Inside();
      if (FEditor->isVisible()) {
        ADD_FAILURE() << "the editor stayed open";
        FEditor->done(0);
      }
    });
    return FEditor->Edit(Preset);
  }
  void Press(std::initializer_list<TEditorKey> Keys) {
    for (TEditorKey key : Keys) {
      FEditor->PressKey(key);
    }
  }
  void Type(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      FEditor->PressKey(static_cast<TEditorKey>(static_cast<int>(TEditorKey::Digit0) + (*digit - '0')));
    }
  }
  void Ok() { FEditor->PressKey(TEditorKey::Ok); }
  // What the editor handed back, as "hh:mm:ss", or "nothing".
  static QString Result(const std::optional<THmsFields>& Fields) {
    return Fields ? FormatHms(Fields->Hours, Fields->Minutes, Fields->Seconds) : QStringLiteral("nothing");
  }

  TWorkingDir FDir;
  TFakeLocalClock FClock;
  QWidget FOwner;
  TTimeEditor* FEditor;  // owned by FOwner
  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  QString FShownInside;
  QColor FColourInside;
};

TEST_F(TimeEditorTest, OkHandsBackTheFieldsAsShown) {
  struct TCase {
    THmsFields Preset;
    const char* Digits;
    const char* Shown;
    const char* Result;
  };
  const TCase cases[] = {
      {{0, 0, 0}, "235959", "00:00:00", "23:59:59"},
      {{1, 2, 3}, "", "01:02:03", "01:02:03"},
      {{12, 34, 56}, "7", "12:34:56", "12:34:57"},
      {{0, 0, 0}, "999999", "00:00:00", "99:99:99"},  // typed digits are not range-checked
      {{99, 99, 99}, "", "99:99:99", "99:99:99"},
  };
  for (const TCase& c : cases) {
    const std::optional<THmsFields> result = Edit(c.Preset, [&] {
      Type(c.Digits);
      Ok();
    });
    EXPECT_EQ(FShownInside, QString::fromLatin1(c.Shown)) << c.Shown;
    EXPECT_EQ(FColourInside, QColor(Qt::white)) << c.Shown;
    EXPECT_EQ(Result(result), QString::fromLatin1(c.Result)) << c.Shown;
  }
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, ClosedOtherThanByOkHandsBackNothing) {
  ASSERT_EQ(Result(Edit({8, 0, 0}, [this] { Ok(); })), QStringLiteral("08:00:00"));
  const std::optional<THmsFields> closed = Edit({8, 0, 0}, [this] {
    Type("12");
    FEditor->close();  // a close request from the system
  });
  EXPECT_EQ(Result(closed), QStringLiteral("nothing"));  // the OK of the showing before does not count
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, EveryOpeningStartsTheEntryAfreshOnThePreset) {
  EXPECT_EQ(Result(Edit({12, 34, 56},
                        [this] {
                          Type("123");
                          Ok();
                        })),
            QStringLiteral("12:31:23"));
  // Three digits were typed: the next opening starts again at the right.
  EXPECT_EQ(Result(Edit({5, 6, 7},
                        [this] {
                          Type("8");
                          Ok();
                        })),
            QStringLiteral("05:06:08"));
  EXPECT_EQ(FShownInside, QStringLiteral("05:06:07"));
}

// What the hot keys press: each key, and nothing while that key is disabled.
TEST_F(TimeEditorTest, PressKeyPressesTheKeysWhileTheyAreEnabled) {
  FClock.SetTime(7, 8, 9);
  QStringList seen;
  const std::optional<THmsFields> result = Edit({12, 34, 56}, [&] {
    Type("7");
    seen << FEditor->DisplayText();  // 12:34:57
    Press({TEditorKey::SubtractTenSeconds});
    seen << FEditor->DisplayText();  // 12:34:47
    Press({TEditorKey::AddTenSeconds, TEditorKey::AddTenSeconds});
    seen << FEditor->DisplayText();  // 12:34:07: the seconds wrap, the minutes stay
    Press({TEditorKey::Now});
    seen << FEditor->DisplayText();  // 07:08:09
    Press({TEditorKey::Clear});
    seen << FEditor->DisplayText();  // 00:00:00
    Type("1234567890");
    seen << FEditor->DisplayText();  // 56:78:90
    // A disabled key is not pressed.
    NamedControl(FEditor, QStringLiteral("5"))->setEnabled(false);
    NamedControl(FEditor, QStringLiteral("OK"))->setEnabled(false);
    Type("5");
    Ok();
    seen << FEditor->DisplayText() + (FEditor->isVisible() ? " open" : " closed");  // 56:78:90 open
    NamedControl(FEditor, QStringLiteral("5"))->setEnabled(true);
    NamedControl(FEditor, QStringLiteral("OK"))->setEnabled(true);
    Type("5");
    Ok();
  });
  EXPECT_EQ(seen, (QStringList{"12:34:57", "12:34:47", "12:34:07", "07:08:09", "00:00:00", "56:78:90",
                               "56:78:90 open"}));
  EXPECT_EQ(Result(result), QStringLiteral("67:89:05"));
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, MouseTypesStepsAndConfirms) {
  FClock.SetTime(7, 8, 9);
  const std::optional<THmsFields> result = Edit({0, 0, 0}, [this] {
    ClickKeys(FEditor, QStringLiteral("1 3 0 +5H -10M +10S"));
    EXPECT_EQ(FEditor->DisplayText(), QStringLiteral("05:51:40"));
    ClickKeys(FEditor, QStringLiteral("NOW"));
    EXPECT_EQ(FEditor->DisplayText(), QStringLiteral("07:08:09"));
    ClickKeys(FEditor, QStringLiteral("C 4 5 +10M -5H"));
    EXPECT_EQ(FEditor->DisplayText(), QStringLiteral("19:10:45"));
    ClickKeys(FEditor, QStringLiteral("OK"));
  });
  EXPECT_EQ(Result(result), QStringLiteral("19:10:45"));
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, KeyboardDigitsTypeButNoKeyClosesTheEditor) {
  const std::optional<THmsFields> result = Edit({0, 0, 0}, [this] {
    for (int key : {Qt::Key_4, Qt::Key_2, Qt::Key_Escape, Qt::Key_Return}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
      QApplication::sendEvent(FEditor, &press);
    }
    // A digit with Ctrl is no digit here; one from the keypad is.
    QKeyEvent withControl(QEvent::KeyPress, Qt::Key_7, Qt::ControlModifier, QString());
    QApplication::sendEvent(FEditor, &withControl);
    QKeyEvent fromKeypad(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, QString());
    QApplication::sendEvent(FEditor, &fromKeypad);
    EXPECT_TRUE(FEditor->isVisible());
    Ok();
  });
  EXPECT_EQ(Result(result), QStringLiteral("00:04:21"));
}

// Some window managers minimise a window's owner with it: the editor, its owner and the owner's other
// windows come back at once, and the next opening starts normal.
TEST_F(TimeEditorTest, MinimisingTheEditorLeavesNothingMinimised) {
  QWidget otherTool(&FOwner, Qt::Tool);
  otherTool.show();
  Edit({0, 0, 0}, [&] {
    for (QWidget* window : {&FOwner, &otherTool, static_cast<QWidget*>(FEditor)}) {
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(FEditor->isMinimized());
    EXPECT_FALSE(FOwner.isMinimized());
    EXPECT_FALSE(otherTool.isMinimized());
    // Minimised once more, and closed before anything could bring it back.
    FEditor->setWindowState(Qt::WindowMinimized);
    Ok();
  });
  bool minimisedInside = true;
  Edit({0, 0, 0}, [&] {
    minimisedInside = FEditor->isMinimized();
    Ok();
  });
  EXPECT_FALSE(minimisedInside);
  EXPECT_FALSE(FOwner.isMinimized());
}

// The owner minimised on its own, with the editor closed, stays as the user left it.
TEST_F(TimeEditorTest, OwnerMinimisedWithoutTheEditorStaysMinimised) {
  FOwner.setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_TRUE(FOwner.isMinimized());
}

TEST_F(TimeEditorTest, FixedToolWindowWithoutTitleBarButtonsMadeAtItsFirstShowing) {
  const Qt::WindowFlags flags = FEditor->windowFlags();
  EXPECT_EQ(FEditor->windowTitle(), QStringLiteral("TIME EDITOR"));
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
  EXPECT_EQ(FEditor->size(), TTimeEditor::kClientSize);
  EXPECT_EQ(FEditor->parentWidget(), &FOwner);
  EXPECT_EQ(FEditor->pos(), QPoint(0, 0));  // no place in the settings file
  // Its controls, and the fonts they measure, come with its first showing.
  EXPECT_TRUE(FEditor->findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(FEditor->DisplayText().isEmpty());
  FEditor->PressKey(TEditorKey::Digit1);  // no key yet: nothing happens

  Edit({0, 0, 0}, [this] { Ok(); });
  // Window managers that go by the window type rather than the buttons' hints offer neither minimise nor
  // maximise for a toolbar.
  ASSERT_NE(FEditor->windowHandle(), nullptr);
  EXPECT_EQ(FEditor->windowHandle()->property("_q_xcb_wm_window_type"), QVariant(0x08));
  // Every key lies inside the window.
  QList<const TTouchButton*> keys;
  for (const QWidget* control : FEditor->findChildren<QWidget*>()) {
    if (const auto* key = dynamic_cast<const TTouchButton*>(control)) {
      keys << key;
    }
  }
  EXPECT_EQ(keys.size(), 21);  // ten digits, six steps, C, NOW, OK and the hidden "<" and ">"
  for (const TTouchButton* key : keys) {
    EXPECT_TRUE(
        QRect(QPoint(), TTimeEditor::kClientSize).contains(QRect(key->mapTo(FEditor, QPoint()), key->size())))
        << key->text().toStdString();
  }

  // The place comes from the settings file, read when the editor is made.
  FDir.WriteSettings("[WATCH]\nFormTimeEdtLeft=30\nFormTimeEdtTop=40\n");
  const auto placed = std::make_unique<TTimeEditor>(&FOwner);
  EXPECT_EQ(placed->pos(), QPoint(30, 40));
}

}  // namespace
