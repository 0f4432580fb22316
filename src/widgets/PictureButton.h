#pragma once

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "widgets/PictureRole.h"

class QShortcut;

enum class TButtonStyle {
  bsNone,
  bsLowered,
  bsRaised,
  bsFrame,
  bsGroove,
  bsIELike,
  bsSpBtnLike,
  bsStdButton
};
enum class TFocusStyle { bfsNone, bfsStdButton, bfsInColor };
enum class TPanelBevel { bvNone, bvLowered, bvRaised };

// A push button drawn from up to four pictures: normal, pushed (pressed with the pointer inside), locked
// (latched down) and disabled. With a GroupIndex it is one of a set of latching buttons among its
// siblings: latching one releases the others, and AllowAllUp decides whether the latched one may be
// released again.
//
// A click that comes from code (Click() without a press) never latches: callers that want the latch set
// Down afterwards.
class TPictureButton : public QWidget {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;
  using TMouseMoveEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift,
                                             Qt::MouseButtons Buttons, int X, int Y)>;

  explicit TPictureButton(QWidget* Parent);
  ~TPictureButton() override;

  // The click operation: a click with a press in progress may latch a grouped button; then OnClick.
  void Click();
  // A press as the keyboard's Enter or a screen reader makes it: the click with a press in progress (so
  // that a grouped button latches as under the mouse), inside the action guard.
  void Press();

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TButtonStyle Value);
  bool ColorChange() const { return FColorChange; }
  void SetColorChange(bool Value);
  bool DrawCaption() const { return FDrawCaption; }
  void SetDrawCaption(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  TFocusStyle FocusStyle() const { return FFocusStyle; }
  void SetFocusStyle(TFocusStyle Value);
  const QPixmap& Picture() const { return Made(TPictureRole::Normal); }
  void SetPicture(const QPixmap& Value);
  const QPixmap& PictureLocked() const { return Made(TPictureRole::Locked); }
  void SetPictureLocked(const QPixmap& Value);
  const QPixmap& PicturePushed() const { return Made(TPictureRole::Pushed); }
  void SetPicturePushed(const QPixmap& Value);
  const QPixmap& PictureDisable() const { return Made(TPictureRole::Disabled); }
  void SetPictureDisable(const QPixmap& Value);
  // Draws the four pictures only when each is first wanted (a key that is never pressed, latched or
  // disabled never holds those pictures) and replaces those set before; a picture set afterwards
  // replaces the one of its role.
  void SetPictureMaker(TPictureMaker Maker);
  // Draws the picture the button shows in its present state, ahead of its first paint.
  void MakeShownPicture() const { ChosenPicture(); }
  QColor InColor() const { return FInColor; }
  void SetInColor(const QColor& Value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& Value);
  // The colour the button rests in now: Color, or InColor while hovered.
  QColor CurrentColor() const { return FCurrentColor; }
  int PictureLeft() const { return FPictureLeft; }
  void SetPictureLeft(int Value);
  int PictureTop() const { return FPictureTop; }
  void SetPictureTop(int Value);
  int CaptionLeft() const { return FCaptionLeft; }
  void SetCaptionLeft(int Value);
  int CaptionTop() const { return FCaptionTop; }
  void SetCaptionTop(int Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  // Our pictures carry their own alpha; the flag is kept for the files and callers that set it.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool Value) { setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus); }
  TPanelBevel BevelInner() const { return FBevelInner; }
  TPanelBevel BevelOuter() const { return FBevelOuter; }

  TNotifyEvent OnClick;
  TMouseMoveEvent OnMouseEnter;
  TMouseMoveEvent OnMouseLeave;

  // Press state, for tests and for painting: 1 while a press is in progress, -FPressed after leaving.
  int Pressed() const { return FPressed; }
  int LeaveOffset() const { return FLeaveOffset; }
  // Which picture a paint would draw now (nullptr: none), and where.
  const QPixmap* ChosenPicture() const;
  QPoint PicturePosition(const QPixmap& Chosen) const;
  // The rectangle the caption is drawn in, and its flags.
  QRect CaptionRect(int* Flags = nullptr) const;

 protected:
  // Called when the pointer enters or leaves the button (also during a press, which holds the mouse).
  virtual void PointerEntered(Qt::KeyboardModifiers Shift, int X, int Y);
  virtual void PointerLeft(Qt::KeyboardModifiers Shift, int X, int Y);

  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  enum class TBevelState { Pushed, Released };
  void SetBevelState(TBevelState State);
  // Tells assistive technology that the latched state changed.
  void DownChanged();
  void NotifyGroup();
  void GroupNotification(int Group, TPictureButton* Sender);
  void PointerMoved(bool Inside, const QPoint& Position);
  void SetCurrentColor(const QColor& Value);
  void UpdateAccelerator();
  QColor BrushColor() const;
  int PressShift() const { return FPressed + FLeaveOffset; }
  // The picture of Role, drawn now if it is still to be made.
  const QPixmap& Made(TPictureRole Role) const;
  QPixmap& PictureOf(TPictureRole Role) const;

  bool FAllowAllUp = false;
  TButtonStyle FButtonStyle = TButtonStyle::bsStdButton;
  bool FColorChange = true;
  bool FDrawCaption = true;
  int FGroupIndex = 0;
  bool FDown = false;
  TFocusStyle FFocusStyle = TFocusStyle::bfsStdButton;
  mutable QPixmap FPicture;
  mutable QPixmap FPictureLocked;
  mutable QPixmap FPicturePushed;
  mutable QPixmap FPictureDisable;
  TPictureMaker FMaker;
  mutable unsigned FToMake = 0;  // one bit a role
  QColor FInColor;
  QColor FColor;
  QColor FCurrentColor;
  int FPictureLeft = -1;
  int FPictureTop = -1;
  int FCaptionLeft = -1;
  int FCaptionTop = -1;
  bool FStretch = false;
  bool FTransparent = true;
  QString FCaption;
  TPanelBevel FBevelInner = TPanelBevel::bvNone;
  TPanelBevel FBevelOuter = TPanelBevel::bvNone;
  uint8_t FPressed = 0;
  int FLeaveOffset = 0;
  bool FPointerInside = false;
  QShortcut* FAccelerator = nullptr;
};

// Halves go to the even neighbour: 0.5 → 0, 1.5 → 2, -1.5 → -2.
int HalfToEven(int Twice);
