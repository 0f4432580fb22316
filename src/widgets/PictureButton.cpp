/*
 * Paints a picture push button and tracks its press, hover, latch and group state. Mouse and key
 * events set FPressed and FLeaveOffset, PointerMoved turns position changes into PointerEntered
 * and PointerLeft calls, and SetBevelState picks the bevels for each style. paintEvent reads all
 * of this through BrushColor, ChosenPicture, PicturePosition and CaptionRect. Grouped buttons
 * under the same parent share their latch state through NotifyGroup and GroupNotification.
 * Pictures can be set directly or drawn on first use by a maker, and FToMake records which roles
 * are still to be drawn.
 */
#include "widgets/PictureButton.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

#include "core/ActionGuard.h"
#include "core/Finally.h"
#include "widgets/Accessibility.h"

namespace {

// A one-pixel 3-D frame: top and left edges in TopLeft, bottom and right in BottomRight; then the
// rectangle shrinks by a pixel on every side.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  // The bottom and right edges are drawn last, so the bottom-left and top-right corner pixels take
  // BottomRight.
  p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
  p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
  p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
  p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
  r.adjust(1, 1, -1, -1);
}

// bvNone draws nothing and leaves the rectangle as it is, so only a real bevel takes a pixel off
// every side.
void Bevel(QPainter& p, QRect& r, TPanelBevel bevel, const QPalette& palette) {
  const QColor shadow = palette.color(QPalette::Dark);
  const QColor highlight = palette.color(QPalette::Light);
  if (bevel == TPanelBevel::bvLowered) {
    Frame3D(p, r, shadow, highlight);
  } else if (bevel == TPanelBevel::bvRaised) {
    Frame3D(p, r, highlight, shadow);
  }
}

struct TStyleBevels {
  TPanelBevel Inner;
  TPanelBevel Outer;
};

// Indexed by TButtonStyle.
constexpr TStyleBevels kStyleBevels[] = {
    {TPanelBevel::bvNone, TPanelBevel::bvNone},      {TPanelBevel::bvNone, TPanelBevel::bvLowered},
    {TPanelBevel::bvNone, TPanelBevel::bvRaised},    {TPanelBevel::bvLowered, TPanelBevel::bvRaised},
    {TPanelBevel::bvRaised, TPanelBevel::bvLowered}, {TPanelBevel::bvNone, TPanelBevel::bvNone},
    {TPanelBevel::bvNone, TPanelBevel::bvNone},      {TPanelBevel::bvNone, TPanelBevel::bvNone},
};

// Stores Value into Field and repaints the button when it changed.
template <class T>
void Assign(TPictureButton* button, T& field, const T& value) {
  if (field != value) {
    field = value;
    button->update();
  }
}

unsigned Bit(TPictureRole Role) {
  return 1u << static_cast<unsigned>(Role);
}

}  // namespace

// Returns Twice / 2 rounded half to even: 13 gives 6 (from 6.5), 15 gives 8 (from 7.5), and -3
// gives -2 because half % 2 is -1 there.
int HalfToEven(int Twice) {
  const int half = Twice / 2;  // truncated towards zero
  if (Twice % 2 == 0) {
    return half;
  }
  // Twice is odd: the exact value lies halfway between half and its neighbour away from zero.
  const int away = Twice > 0 ? half + 1 : half - 1;
  return half % 2 == 0 ? half : away;
}

TPictureButton::TPictureButton(QWidget* Parent) : QWidget(Parent) {
  InstallWidgetAccessibility();
  resize(36, 36);
  setFocusPolicy(Qt::NoFocus);
  // paintEvent covers every pixel with bevels and fill, which the opaque-paint attribute relies
  // on.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FInColor = palette().color(QPalette::Midlight);
  FColor = palette().color(QPalette::Button);
  FCurrentColor = FColor;
}

TPictureButton::~TPictureButton() = default;

void TPictureButton::Click() {
  // Only a grouped button with a press in progress latches or unlatches, and a latched one
  // unlatches only when AllowAllUp is set. Every other click just shows the released bevel.
  if (FGroupIndex != 0 && FPressed == 1 && (!FDown || FAllowAllUp)) {
    SetBevelState(TBevelState::Pushed);
    SetDown(!FDown);
  } else {
    SetBevelState(TBevelState::Released);
  }
  // The press ends before OnClick runs, so the handler sees the button at rest.
  FPressed = 0;
  update();
  if (OnClick) {
    OnClick(this);
  }
}

void TPictureButton::Press() {
  FPressed = 1;
  // The guard clears FPressed however RunAction returns, whether or not it ran the click.
  const TFinally reset([this] { FPressed = 0; });
  RunAction([this] { Click(); });
}

void TPictureButton::DownChanged() {
  if (QAccessible::isActive()) {
    // Reports only the checked flag as changed, and only while assistive technology is active.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void TPictureButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp != Value) {
    FAllowAllUp = Value;
    // The new setting spreads to the group, because GroupNotification copies the sender's
    // AllowAllUp into the other buttons of its index.
    NotifyGroup();
  }
}

void TPictureButton::SetButtonStyle(TButtonStyle Value) {
  if (FButtonStyle == Value) {
    return;
  }
  // The table has one entry for each TButtonStyle in declaration order; bsFrame, for example, gets
  // a lowered inner bevel and a raised outer one.
  const TStyleBevels& bevels = kStyleBevels[static_cast<size_t>(Value)];
  FBevelInner = bevels.Inner;
  FBevelOuter = bevels.Outer;
  FButtonStyle = Value;
  update();
}

void TPictureButton::SetColorChange(bool Value) {
  Assign(this, FColorChange, Value);
}
void TPictureButton::SetDrawCaption(bool Value) {
  Assign(this, FDrawCaption, Value);
}
void TPictureButton::SetFocusStyle(TFocusStyle Value) {
  Assign(this, FFocusStyle, Value);
}
void TPictureButton::SetInColor(const QColor& Value) {
  Assign(this, FInColor, Value);
}
void TPictureButton::SetPictureLeft(int Value) {
  Assign(this, FPictureLeft, Value);
}
void TPictureButton::SetPictureTop(int Value) {
  Assign(this, FPictureTop, Value);
}
void TPictureButton::SetCaptionLeft(int Value) {
  Assign(this, FCaptionLeft, Value);
}
void TPictureButton::SetCaptionTop(int Value) {
  Assign(this, FCaptionTop, Value);
}
void TPictureButton::SetStretch(bool Value) {
  Assign(this, FStretch, Value);
}
void TPictureButton::SetTransparent(bool Value) {
  Assign(this, FTransparent, Value);
}

void TPictureButton::SetGroupIndex(int Value) {
  if (FGroupIndex != Value) {
    FGroupIndex = Value;
    // Announcing the new index releases a button already latched in that group if this one is
    // down, and passes this button's AllowAllUp to the others.
    NotifyGroup();
  }
}

void TPictureButton::SetDown(bool Value) {
  const bool value = FGroupIndex != 0 && Value;  // only a grouped button can be down
  // A latched button stays down while AllowAllUp is false: with FDown true and AllowAllUp false,
  // every call returns here, SetDown(false) included.
  if (value == FDown || (FDown && !FAllowAllUp)) {
    return;
  }
  FDown = value;
  update();
  DownChanged();
  if (value) {
    // Only latching notifies the group so that the others release; unlatching leaves them as they
    // are.
    NotifyGroup();
  }
}

// Returns a mutable reference to a mutable member, so const methods such as Made can fill the
// slot.
QPixmap& TPictureButton::PictureOf(TPictureRole Role) const {
  switch (Role) {
    case TPictureRole::Locked:
      return FPictureLocked;
    case TPictureRole::Pushed:
      return FPicturePushed;
    case TPictureRole::Disabled:
      return FPictureDisable;
    case TPictureRole::Normal:
      break;
  }
  return FPicture;
}

const QPixmap& TPictureButton::Made(TPictureRole Role) const {
  QPixmap& picture = PictureOf(Role);
  // The bit is cleared before the maker runs, so each role is drawn at most once per
  // SetPictureMaker, even when the maker returns a null picture.
  if ((FToMake & Bit(Role)) != 0) {
    FToMake &= ~Bit(Role);
    picture = FMaker(Role);
  }
  return picture;
}

void TPictureButton::SetPictureMaker(TPictureMaker Maker) {
  FMaker = std::move(Maker);
  // Clearing every slot first means a role the maker has not yet drawn shows nothing rather than
  // an earlier picture.
  for (const TPictureRole role :
       {TPictureRole::Normal, TPictureRole::Locked, TPictureRole::Pushed, TPictureRole::Disabled}) {
    PictureOf(role) = QPixmap();
  }
  // With an empty maker no bits are set, so Made never calls it.
  FToMake = FMaker ? Bit(TPictureRole::Normal) | Bit(TPictureRole::Locked) | Bit(TPictureRole::Pushed) |
                         Bit(TPictureRole::Disabled)
                   : 0;
  update();
}

void TPictureButton::SetPicture(const QPixmap& Value) {
  // Clearing the role's bit keeps a pending maker from overwriting the picture set here.
  FToMake &= ~Bit(TPictureRole::Normal);
  FPicture = Value;
  update();
}

void TPictureButton::SetPictureLocked(const QPixmap& Value) {
  FToMake &= ~Bit(TPictureRole::Locked);
  FPictureLocked = Value;
  if (FDown) {
    update();
  }
}

// Neither the pushed nor the disabled picture shows at rest, so changing them does not repaint.
void TPictureButton::SetPicturePushed(const QPixmap& Value) {
  FToMake &= ~Bit(TPictureRole::Pushed);
  FPicturePushed = Value;
}
void TPictureButton::SetPictureDisable(const QPixmap& Value) {
  FToMake &= ~Bit(TPictureRole::Disabled);
  FPictureDisable = Value;
}

void TPictureButton::SetColor(const QColor& Value) {
  if (FColor != Value) {
    FColor = Value;
    // Also resets the current colour, so a hovered button with ColorChange shows Color until the
    // pointer next enters.
    FCurrentColor = Value;
    update();
  }
}

void TPictureButton::SetCurrentColor(const QColor& Value) {
  Assign(this, FCurrentColor, Value);
}

void TPictureButton::SetCaption(const QString& Value) {
  if (FCaption != Value) {
    FCaption = Value;
    UpdateAccelerator();
    update();
  }
}

void TPictureButton::UpdateAccelerator() {
  delete FAccelerator;
  FAccelerator = nullptr;
  // QKeySequence::mnemonic gives Alt plus the letter after an ampersand, such as Alt+P for
  // "&Play". It gives an empty sequence for a caption without one, in which case the button has no
  // shortcut.
  const QKeySequence key = QKeySequence::mnemonic(FCaption);
  if (key.isEmpty()) {
    return;
  }
  FAccelerator = new QShortcut(key, this);
  FAccelerator->setContext(Qt::WindowShortcut);
  QObject::connect(FAccelerator, &QShortcut::activated, this, [this] {
    // The window-wide shortcut acts only while the button is enabled and visible and its parent is
    // visible. It calls Click directly rather than through Press.
    if (isEnabled() && isVisible() && parentWidget() != nullptr && parentWidget()->isVisible()) {
      RunAction([this] { Click(); });
    }
  });
}

void TPictureButton::SetBevelState(TBevelState State) {
  const bool pushed = State == TBevelState::Pushed;
  // The styles differ in which bevel moves: bsLowered and bsGroove change the inner bevel and the
  // others the outer one. bsStdButton changes neither, because paintEvent draws its frame from
  // PressShift.
  switch (FButtonStyle) {
    case TButtonStyle::bsNone:
      FBevelOuter = TPanelBevel::bvNone;
      break;
    case TButtonStyle::bsLowered:
      FBevelInner = pushed ? TPanelBevel::bvLowered : TPanelBevel::bvNone;
      break;
    case TButtonStyle::bsRaised:
      FBevelOuter = pushed ? TPanelBevel::bvLowered : TPanelBevel::bvRaised;
      break;
    case TButtonStyle::bsFrame:
      FBevelOuter = pushed ? TPanelBevel::bvNone : TPanelBevel::bvRaised;
      break;
    case TButtonStyle::bsGroove:
      FBevelInner = pushed ? TPanelBevel::bvNone : TPanelBevel::bvRaised;
      break;
    case TButtonStyle::bsIELike:
      // On release, bsIELike shows a raised outer bevel only while the pointer is inside.
      FBevelOuter = pushed           ? TPanelBevel::bvLowered
                    : FPointerInside ? TPanelBevel::bvRaised
                                     : TPanelBevel::bvNone;
      break;
    case TButtonStyle::bsSpBtnLike:
      // bsSpBtnLike toggles on release: a raised outer bevel becomes none and any other becomes
      // raised.
      FBevelOuter = pushed                                 ? TPanelBevel::bvLowered
                    : FBevelOuter == TPanelBevel::bvRaised ? TPanelBevel::bvNone
                                                           : TPanelBevel::bvRaised;
      break;
    case TButtonStyle::bsStdButton:
      break;
  }
}

void TPictureButton::NotifyGroup() {
  if (FGroupIndex == 0 || parentWidget() == nullptr) {
    return;
  }
  // Only the parent's direct children are told, this button included; GroupNotification ignores
  // the sender itself.
  for (QObject* child : parentWidget()->children()) {
    if (auto* button = dynamic_cast<TPictureButton*>(child)) {
      button->GroupNotification(FGroupIndex, this);
    }
  }
}

void TPictureButton::GroupNotification(int Group, TPictureButton* Sender) {
  if (Group != FGroupIndex || Sender == this) {
    return;
  }
  // Only a latched sender releases a latched receiver. The receiver does not call NotifyGroup
  // itself, so the release does not spread further.
  if (Sender->FDown && FDown) {
    FDown = false;
    SetBevelState(TBevelState::Released);
    update();
    DownChanged();
  }
  // Each button of the group takes the sender's AllowAllUp, so one setting holds for the whole
  // group.
  FAllowAllUp = Sender->FAllowAllUp;
}

void TPictureButton::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(Event);
    return;
  }
  // A press starts inside with no leave offset, so PressShift is 1 and the content moves a pixel
  // down and right.
  FPressed = 1;
  FLeaveOffset = 0;
  FPointerInside = true;
  if (TabStop()) {
    setFocus(Qt::MouseFocusReason);
  }
  // A latched button that cannot be released shows no pushed bevel.
  if (!(FGroupIndex != 0 && FDown && !FAllowAllUp)) {
    SetBevelState(TBevelState::Pushed);
  }
  update();
}

void TPictureButton::mouseMoveEvent(QMouseEvent* Event) {
  // A press holds the mouse: Qt reports the moves here, also outside the button.
  if (FPressed != 0) {
    PointerMoved(rect().contains(Event->position().toPoint()), Event->position().toPoint());
  }
  QWidget::mouseMoveEvent(Event);
}

void TPictureButton::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || FPressed == 0) {
    QWidget::mouseReleaseEvent(Event);
    return;
  }
  const QPoint position = Event->position().toPoint();
  // Click runs before FPressed is cleared so that a grouped button sees its press and may latch. A
  // release outside the button clicks nothing.
  if (rect().contains(position)) {
    RunAction([this] { Click(); });
  }
  FPressed = 0;
  FLeaveOffset = 0;
  // A grouped button keeps the bevel Click gave it, which is the pushed bevel while latched.
  if (FGroupIndex == 0) {
    SetBevelState(TBevelState::Released);
  }
  update();
  // Ends the hover state after a press released outside; PointerMoved does nothing if the drag had
  // already left.
  if (!rect().contains(position)) {
    PointerMoved(false, position);
  }
}

void TPictureButton::keyPressEvent(QKeyEvent* Event) {
  // Return or Enter makes a full press, so a grouped button latches just as it does under the
  // mouse.
  if (isEnabled() && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
    Press();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TPictureButton::enterEvent(QEnterEvent* Event) {
  PointerMoved(true, Event->position().toPoint());
  QWidget::enterEvent(Event);
}

void TPictureButton::leaveEvent(QEvent* Event) {
  PointerMoved(false, mapFromGlobal(QCursor::pos()));
  QWidget::leaveEvent(Event);
}

void TPictureButton::PointerMoved(bool Inside, const QPoint& Position) {
  // Only a real crossing reaches the hooks, so repeated moves on one side, or a release after
  // leaving, call them at most once.
  if (Inside == FPointerInside) {
    return;
  }
  FPointerInside = Inside;
  const Qt::KeyboardModifiers shift = QGuiApplication::queryKeyboardModifiers();
  if (Inside) {
    PointerEntered(shift, Position.x(), Position.y());
  } else {
    PointerLeft(shift, Position.x(), Position.y());
  }
}

void TPictureButton::PointerEntered(Qt::KeyboardModifiers Shift, int X, int Y) {
  const bool leftHeld = QGuiApplication::mouseButtons() & Qt::LeftButton;
  if (OnMouseEnter) {
    OnMouseEnter(this, Shift, QGuiApplication::mouseButtons(), X, Y);
  }
  switch (FButtonStyle) {
    case TButtonStyle::bsIELike:
    case TButtonStyle::bsSpBtnLike:
      // Entering with the left button held, as when dragging back into a press, shows the lowered
      // bevel.
      FBevelOuter = leftHeld ? TPanelBevel::bvLowered : TPanelBevel::bvRaised;
      FLeaveOffset = 0;
      update();
      break;
    case TButtonStyle::bsStdButton:
    case TButtonStyle::bsNone:
      if (FPressed != 0) {  // back inside during a press that started here
        FLeaveOffset = 0;
        update();
      }
      break;
    default:
      break;
  }
  // With ColorChange set, a hovered button rests in InColor, and PointerLeft restores Color.
  if (FColorChange) {
    SetCurrentColor(FInColor);
  }
}

void TPictureButton::PointerLeft(Qt::KeyboardModifiers Shift, int X, int Y) {
  const bool leftHeld = QGuiApplication::mouseButtons() & Qt::LeftButton;
  if (OnMouseLeave) {
    OnMouseLeave(this, Shift, QGuiApplication::mouseButtons(), X, Y);
  }
  switch (FButtonStyle) {
    case TButtonStyle::bsIELike:
    case TButtonStyle::bsSpBtnLike:
      // Leaving a bsSpBtnLike button with the left button held leaves it raised; otherwise both
      // styles drop the outer bevel.
      FBevelOuter =
          FButtonStyle == TButtonStyle::bsSpBtnLike && leftHeld ? TPanelBevel::bvRaised : TPanelBevel::bvNone;
      // Setting FLeaveOffset to -FPressed cancels the press shift: a press that leaves gives
      // PressShift 1 + -1 = 0, and leaving without a press gives 0.
      FLeaveOffset = -FPressed;
      update();
      break;
    case TButtonStyle::bsStdButton:
    case TButtonStyle::bsNone:
      FLeaveOffset = -FPressed;
      update();
      break;
    default:
      break;
  }
  if (FColorChange) {
    SetCurrentColor(FColor);
  }
}

void TPictureButton::focusInEvent(QFocusEvent* Event) {
  update();
  QWidget::focusInEvent(Event);
}

void TPictureButton::focusOutEvent(QFocusEvent* Event) {
  update();
  QWidget::focusOutEvent(Event);
}

void TPictureButton::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::EnabledChange) {
    // repaint draws at once rather than queuing, so the disabled picture appears or goes with the
    // state change.
    repaint();
  }
  QWidget::changeEvent(Event);
}

QColor TPictureButton::BrushColor() const {
  // During a press the button shows InColor while the pointer is inside and Color once it has
  // left; the hover and focus colours do not apply then.
  if (FPressed == 1) {
    return FLeaveOffset != 0 ? FColor : FInColor;
  }
  if (FFocusStyle == TFocusStyle::bfsInColor && hasFocus()) {
    return FInColor;
  }
  return FCurrentColor;
}

const QPixmap* TPictureButton::ChosenPicture() const {
  // The checks run in priority order: disabled, then latched, then pressed inside, then normal.
  // Each Made call comes after its state test, so the maker draws a picture only when its state is
  // reached.
  if (!isEnabled() && !Made(TPictureRole::Disabled).isNull()) {
    return &FPictureDisable;
  }
  if (FGroupIndex != 0 && FDown && !Made(TPictureRole::Locked).isNull()) {
    return &FPictureLocked;
  }
  if (FPressed == 1 && FLeaveOffset == 0 && !Made(TPictureRole::Pushed).isNull()) {
    return &FPicturePushed;
  }
  if (!Made(TPictureRole::Normal).isNull()) {
    return &FPicture;
  }
  return nullptr;
}

QPoint TPictureButton::PicturePosition(const QPixmap& Chosen) const {
  const QSize size = Chosen.deviceIndependentSize().toSize();
  // A value of -1 means centred: a width of 36 and a 23-pixel picture give HalfToEven(13) = 6, and
  // a 21-pixel picture gives HalfToEven(15) = 8.
  const int x = FPictureLeft != -1 ? FPictureLeft : HalfToEven(width() - size.width());
  const int y = FPictureTop != -1 ? FPictureTop : HalfToEven(height() - size.height());
  // The pushed picture is drawn in place; any other picture moves by PressShift while pressed
  // inside.
  const int shift = &Chosen == &FPicturePushed ? 0 : PressShift();
  return {x + shift, y + shift};
}

QRect TPictureButton::CaptionRect(int* Flags) const {
  const int s = PressShift();
  const QFontMetrics metrics(font());
  if (FCaptionLeft == -1 && FCaptionTop == -1) {
    // Automatic: word-wrapped and centred in the area inside the bevels less 4 pixels, the text block
    // centred vertically by moving both edges by half the difference.
    const int bevels =
        (FBevelOuter != TPanelBevel::bvNone ? 1 : 0) + (FBevelInner != TPanelBevel::bvNone ? 1 : 0);
    const int left = bevels + 4;
    int top = bevels + 4;
    const int right = width() - bevels - 4;
    int bottom = height() - bevels - 4;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // The 0x7FFF height leaves room for any amount of wrapped text, so measured holds the full
    // block height. The width is at least 1 even for tiny buttons.
    const QRect measured =
        metrics.boundingRect(QRect(left, top, std::max(right - left, 1), 0x7FFF), flags, FCaption);
    // For example, with height 36, no bevels and text 14 pixels high: top is 4, bottom is 32, and
    // d = (4 + 14 - 32) / 2 = -7, so the rectangle spans 11 to 25, exactly the text.
    const int d = (top + measured.height() - bottom) / 2;
    top -= d;
    bottom += d;
    if (Flags != nullptr) {
      *Flags = flags;
    }
    return {left + s, top + s, right - left, bottom - top};
  }
  // Manual placement measures a single unwrapped line. A coordinate left at -1 is still centred on
  // that axis, and the rectangle runs to the widget's right and bottom edges.
  const QSize text = metrics.size(0, FCaption);
  const int x = FCaptionLeft != -1 ? FCaptionLeft : (width() - text.width()) / 2;
  const int y = FCaptionTop != -1 ? FCaptionTop : (height() - text.height()) / 2;
  if (Flags != nullptr) {
    *Flags = Qt::AlignLeft | Qt::AlignTop;
  }
  return {x + s, y + s, width() - x - s, height() - y - s};
}

void TPictureButton::paintEvent(QPaintEvent* /*Event*/) {
  QPainter p(this);
  const int s = PressShift();
  QRect r = rect();
  // The outer bevel comes first and then the inner, each taking a pixel from r when drawn, so the
  // fill covers only what lies inside them.
  Bevel(p, r, FBevelOuter, palette());
  Bevel(p, r, FBevelInner, palette());
  const QColor brush = BrushColor();
  p.fillRect(r, brush);

  if (const QPixmap* chosen = ChosenPicture()) {
    if (!FStretch) {
      p.drawPixmap(PicturePosition(*chosen), *chosen);
    } else {
      // The right and bottom edges stay: a press shrinks the picture at its left and top.
      const int shift = chosen == &FPicturePushed ? 0 : s;
      // The picture is first flattened onto the brush colour, so its transparent pixels show the
      // button colour in the stretched draw.
      QPixmap backed(chosen->size());
      backed.setDevicePixelRatio(chosen->devicePixelRatio());
      backed.fill(brush);
      {
        QPainter b(&backed);
        b.drawPixmap(0, 0, *chosen);
      }
      // Stretched into the area from 2 + shift to width - 5, height - 5, so only the left and top
      // edges move with a press.
      p.drawPixmap(QRect(QPoint(2 + shift, 2 + shift), QPoint(width() - 5, height() - 5)), backed);
    }
  }

  if (!FCaption.isEmpty() && FDrawCaption) {
    int flags = 0;
    const QRect captionRect = CaptionRect(&flags);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionRect, flags, FCaption);
  }

  // bsStdButton draws its two-pixel frame here, darker and flatter while pressed inside
  // (PressShift 1), and each Frame3D moves focus in by a pixel. Other styles just move the focus
  // rectangle by the press shift.
  QRect focus = rect();
  if (FButtonStyle == TButtonStyle::bsStdButton) {
    const QPalette& pal = palette();
    if (s == 1) {
      Frame3D(p, focus, pal.color(QPalette::Dark), pal.color(QPalette::Dark));
      Frame3D(p, focus, pal.color(QPalette::Button), pal.color(QPalette::Button));
    } else {
      Frame3D(p, focus, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
      Frame3D(p, focus, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    }
  } else {
    focus.adjust(s, s, -s, -s);
  }
  if (FFocusStyle == TFocusStyle::bfsStdButton && hasFocus()) {
    focus.adjust(2, 2, -2, -2);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The outline is a pixel smaller on the right and bottom because a one-pixel pen draws a
    // rectangle one pixel wider and taller than the one given.
    p.drawRect(focus.adjusted(0, 0, -1, -1));
  }
}
