/*
 * Draws the control panel's artwork: key pictures in each role, the tabs, the timer and clock
 * panels, and a strip, each into a new transparent picture at the caller's device pixel ratio.
 * DrawKeyPicture builds a key from a body whose colours LookOf picks by role and by whether the
 * key is momentary, then draws its glyph over it in white, grey or glowing cyan. KeyPicture
 * decides which roles a key has a picture for, and KeyPictureMaker binds glyph, size and ratio for
 * later requests. The two panels start from PanelBase.
 */
#include "assets/PanelPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "assets/Drawing.h"
#include "widgets/Colours.h"
#include "widgets/FontFamilies.h"

namespace {

constexpr QSize kPanelSize{285, 315};
const QColor kGlyphWhite(244, 247, 250);
const QColor kGlyphGrey(92, 97, 104);
const QColor kCyan(77, 240, 255);

struct TKeyLook {
  QColor Top;
  QColor Bottom;
  QColor Border;
};

// A momentary key pushed in goes darker than its resting look, while any other pushed key turns
// light blue; Normal breaks out to the dark grey look below, which also serves any value outside
// the enumerators.
TKeyLook LookOf(TPictureRole state, bool momentary) {
  switch (state) {
    case TPictureRole::Locked:
      return {QColor(74, 170, 255), QColor(10, 104, 236), QColor(4, 46, 110)};
    case TPictureRole::Pushed:
      if (momentary) {
        return {QColor(44, 49, 56), QColor(26, 29, 34), QColor(0, 0, 0)};
      }
      return {QColor(150, 208, 255), QColor(82, 160, 240), QColor(20, 70, 130)};
    case TPictureRole::Disabled:
      return {QColor(30, 33, 37), QColor(21, 23, 26), QColor(8, 9, 10)};
    case TPictureRole::Normal:
      break;
  }
  return {QColor(62, 68, 76), QColor(34, 38, 43), QColor(6, 7, 8)};
}

QFont KeyFont(int pixels) {
  return PixelFont(kSansFamily, pixels, true);
}

// The 1.5 inset keeps the 1-wide border inside r, and the bevel line stops 8 short of each end to
// stay clear of the 7-radius corners.
void DrawKeyBody(QPainter& p, const QRectF& r, const TKeyLook& look) {
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0.0, look.Top);
  fill.setColorAt(1.0, look.Bottom);
  p.setPen(QPen(look.Border, 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
  // A thin light edge along the top gives the key its bevel.
  p.setPen(QPen(QColor(255, 255, 255, 46), 1.0));
  p.drawLine(QPointF(r.left() + 8, r.top() + 2.5), QPointF(r.right() - 8, r.top() + 2.5));
}

// Text with a soft glow of its own colour around it.
void DrawGlowText(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, bool glow) {
  // The glow is four copies of the text at alpha 60, shifted one pixel left, right, up and down,
  // under the text in full colour.
  if (glow) {
    QColor halo = colour;
    halo.setAlpha(60);
    p.setPen(halo);
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
      p.drawText(r.translated(offset), Qt::AlignCenter, text);
    }
  }
  p.setPen(colour);
  p.drawText(r, Qt::AlignCenter, text);
}

// A right-pointing triangle size high that reaches 0.42 × size left of centre and 0.58 × size
// right; at size 24 it spans x from −10.08 to +13.92.
void DrawTriangle(QPainter& p, const QPointF& centre, double size) {
  QPainterPath path;
  path.moveTo(centre + QPointF(-size * 0.42, -size / 2));
  path.lineTo(centre + QPointF(size * 0.58, 0));
  path.lineTo(centre + QPointF(-size * 0.42, size / 2));
  path.closeSubpath();
  p.drawPath(path);
}

void DrawArrow(QPainter& p, const QPointF& centre, bool up) {
  // d is −1 for up, which turns the same outline over: the tip sits 7 above centre, the 14-wide
  // head's base 1 below, and the 5-wide shaft ends 7 below.
  const double d = up ? -1 : 1;
  QPainterPath path;
  path.moveTo(centre + QPointF(0, 7 * d));
  path.lineTo(centre + QPointF(-7, -1 * d));
  path.lineTo(centre + QPointF(-2.5, -1 * d));
  path.lineTo(centre + QPointF(-2.5, -7 * d));
  path.lineTo(centre + QPointF(2.5, -7 * d));
  path.lineTo(centre + QPointF(2.5, -1 * d));
  path.lineTo(centre + QPointF(7, -1 * d));
  path.closeSubpath();
  p.drawPath(path);
}

// An outlined calculator with a filled display bar 5 high and a 3 × 3 grid of 2.6-square keys in
// rows 4.5 apart from 10.5 down; in the 18 × 24 box used below, the last row ends at 22.1.
void DrawCalculatorIcon(QPainter& p, const QRectF& r, const QColor& colour) {
  p.setPen(QPen(colour, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, 2.5, 2.5);
  p.setBrush(colour);
  p.drawRect(QRectF(r.left() + 3, r.top() + 3, r.width() - 6, 5));
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      p.drawRect(
          QRectF(r.left() + 3 + column * (r.width() - 6) / 3 + 0.5, r.top() + 10.5 + row * 4.5, 2.6, 2.6));
    }
  }
}

QFont CaptionFont(int pixels) {
  return PixelFont(kGothicFamily, pixels, true);
}

// A row key of the calculator: a plus or minus sign above a word.
void DrawSignOverWord(QPainter& p, const QRectF& r, bool plus, const QString& word, const QColor& colour,
                      bool glow) {
  // The sign sits at 34% of the key's height, and the word fills the band from 54% to 94%; plus
  // adds the 18 × 3.5 minus bar again, upright.
  const QPointF sign(r.center().x(), r.top() + r.height() * 0.34);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(sign.x() - 9, sign.y() - 1.75, 18, 3.5), 1.5, 1.5);
  if (plus) {
    p.drawRoundedRect(QRectF(sign.x() - 1.75, sign.y() - 9, 3.5, 18), 1.5, 1.5);
  }
  p.setFont(CaptionFont(13));
  DrawGlowText(p, QRectF(r.left(), r.top() + r.height() * 0.54, r.width(), r.height() * 0.40), word, colour,
               glow);
}

// Glyphs are placed from r's centre, except the count keys, whose arrow sits 16 from the left edge
// with the text starting 24 in; Plain draws nothing, leaving only the body.
void DrawGlyph(QPainter& p, TKeyGlyph glyph, const QRectF& r, const QColor& colour, bool glow) {
  const QPointF c = r.center();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  switch (glyph) {
    case TKeyGlyph::Standby:
      DrawTriangle(p, c + QPointF(-8, 0), 20);
      p.drawRect(QRectF(c.x() + 6, c.y() - 10, 4.5, 20));
      p.drawRect(QRectF(c.x() + 13.5, c.y() - 10, 4.5, 20));
      return;
    case TKeyGlyph::Start:
      DrawTriangle(p, c, 24);
      return;
    case TKeyGlyph::Stop:
      p.drawRect(QRectF(c.x() - 10, c.y() - 10, 20, 20));
      return;
    case TKeyGlyph::CountUp:
    case TKeyGlyph::CountDown: {
      const bool up = glyph == TKeyGlyph::CountUp;
      DrawArrow(p, QPointF(r.left() + 16, c.y()), up);
      p.setFont(KeyFont(11));
      DrawGlowText(p, r.adjusted(24, 0, -4, 0),
                   up ? QStringLiteral("COUNT UP") : QStringLiteral("COUNT DOWN"), colour, glow);
      return;
    }
    case TKeyGlyph::Off:
    case TKeyGlyph::Time:
    case TKeyGlyph::Sec: {
      const char* text = glyph == TKeyGlyph::Off ? "OFF" : glyph == TKeyGlyph::Time ? "TIME" : "SEC";
      p.setFont(KeyFont(17));
      DrawGlowText(p, r, QString::fromLatin1(text), colour, glow);
      return;
    }
    case TKeyGlyph::Reset:
      p.setFont(KeyFont(14));
      DrawGlowText(p, r, QStringLiteral("RESET"), colour, glow);
      return;
    case TKeyGlyph::TimeSet:
      p.setFont(KeyFont(14));
      DrawGlowText(p, r, QStringLiteral("TIME\nSET"), colour, glow);
      return;
    case TKeyGlyph::TimeCalc:
      DrawCalculatorIcon(p, QRectF(c.x() - 62, c.y() - 12, 18, 24), colour);
      p.setFont(KeyFont(17));
      DrawGlowText(p, r.adjusted(36, 0, 0, 0), QStringLiteral("TIME CALC"), colour, glow);
      return;
    case TKeyGlyph::ClearList:
      p.setFont(CaptionFont(17));
      DrawGlowText(p, r, QStringLiteral("クリア"), colour, glow);
      return;
    case TKeyGlyph::DeleteRow:
      DrawSignOverWord(p, r, false, QStringLiteral("行削除"), colour, glow);
      return;
    case TKeyGlyph::AddRow:
      DrawSignOverWord(p, r, true, QStringLiteral("行追加"), colour, glow);
      return;
    case TKeyGlyph::Plain:
      return;
  }
}

// Compares by declaration order, so every glyph declared from ClearList onwards counts as
// momentary, as do Reset, TimeSet and TimeCalc.
bool IsMomentary(TKeyGlyph glyph) {
  return glyph == TKeyGlyph::Reset || glyph == TKeyGlyph::TimeSet || glyph == TKeyGlyph::TimeCalc ||
         glyph >= TKeyGlyph::ClearList;
}

QPixmap DrawKeyPicture(TKeyGlyph glyph, QSize size, qreal dpr, TPictureRole state) {
  QPixmap picture = NewPicture(dpr, size);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(size));
  // Without the black fill, the corners outside the rounded body would stay transparent.
  if (glyph < TKeyGlyph::ClearList) {  // the panel's keys sit in black boxes; the calculator's on its ground
    p.fillRect(r, Qt::black);
  }
  const bool momentary = IsMomentary(glyph);
  DrawKeyBody(p, r, LookOf(state, momentary));
  // Only a momentary key held down glows. For example, Reset pushed gives a dark body with a cyan
  // glowing RESET, while Start pushed gives a light blue body with a plain white triangle;
  // disabled glyphs are grey.
  const bool glow = momentary && state == TPictureRole::Pushed;
  const QColor colour = state == TPictureRole::Disabled ? kGlyphGrey : glow ? kCyan : kGlyphWhite;
  DrawGlyph(p, glyph, r, colour, glow);
  return picture;
}

// One tab of the panel's top: lit blue when it is the current one.
void DrawTab(QPainter& p, const QRectF& r, const QString& text, bool current, bool stopwatchIcon) {
  QPainterPath shape;
  shape.addRoundedRect(r, 7, 7);
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  if (current) {
    fill.setColorAt(0.0, QColor(52, 150, 255));
    fill.setColorAt(1.0, QColor(12, 82, 190));
  } else {
    fill.setColorAt(0.0, QColor(40, 44, 50));
    fill.setColorAt(1.0, QColor(24, 27, 31));
  }
  p.setPen(QPen(current ? QColor(8, 40, 96) : QColor(4, 5, 6), 1.0));
  p.setBrush(fill);
  p.drawPath(shape);
  const QColor ink = current ? kGlyphWhite : kUnlitPrintGrey;
  // The icon: a clock face, or a stopwatch with its crown.
  const QPointF icon(r.left() + 24, r.center().y());
  p.setPen(QPen(ink, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(icon, 9, 9);
  p.drawLine(icon, icon + QPointF(0, -6));
  p.drawLine(icon, icon + QPointF(4, 2));
  if (stopwatchIcon) {
    p.drawLine(icon + QPointF(0, -9), icon + QPointF(0, -12));
    p.drawLine(icon + QPointF(-3, -12.5), icon + QPointF(3, -12.5));
  }
  QFont font = KeyFont(13);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(r.adjusted(38, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// Exactly one tab is lit: timerCurrent lights STOPWATCH, and otherwise CLOCK is lit.
QPixmap PanelBase(qreal dpr, bool timerCurrent) {
  QPixmap picture = NewPicture(dpr, kPanelSize);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient fill(0, 0, 0, kPanelSize.height());
  fill.setColorAt(0.0, QColor(22, 24, 27));
  fill.setColorAt(1.0, QColor(12, 13, 15));
  p.fillRect(QRectF(QPointF(0, 0), QSizeF(kPanelSize)), fill);
  DrawTab(p, QRectF(3.5, 4.5, 139, 42), QStringLiteral("CLOCK"), !timerCurrent, false);
  DrawTab(p, QRectF(144.5, 4.5, 137, 42), QStringLiteral("STOPWATCH"), timerCurrent, true);
  return picture;
}

void DrawCaptionText(QPainter& p, const QRectF& r, const QString& text) {
  QFont font = KeyFont(10);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  p.setFont(font);
  p.setPen(QColor(150, 156, 164));
  p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

QPixmap KeyPicture(TKeyGlyph Glyph, QSize Size, qreal DevicePixelRatio, TPictureRole Role) {
  // Locked is drawn as Pushed for TimeCalc, and the other momentary keys get an empty pixmap for
  // it, as the count keys do for Disabled; every other case is drawn in its own role.
  switch (Role) {
    case TPictureRole::Locked:
      if (Glyph == TKeyGlyph::TimeCalc) {
        return DrawKeyPicture(Glyph, Size, DevicePixelRatio, TPictureRole::Pushed);
      }
      if (IsMomentary(Glyph)) {
        return {};
      }
      break;
    case TPictureRole::Disabled:
      if (Glyph == TKeyGlyph::CountUp || Glyph == TKeyGlyph::CountDown) {
        return {};
      }
      break;
    case TPictureRole::Normal:
    case TPictureRole::Pushed:
      break;
  }
  return DrawKeyPicture(Glyph, Size, DevicePixelRatio, Role);
}

TPictureMaker KeyPictureMaker(TKeyGlyph Glyph, QSize Size, qreal DevicePixelRatio) {
  // Glyph, size and ratio are captured by value, so the maker outlives the caller's variables;
  // each call draws the picture anew.
  return [Glyph, Size, DevicePixelRatio](TPictureRole Role) {
    return KeyPicture(Glyph, Size, DevicePixelRatio, Role);
  };
}

QPixmap TimerPanelPicture(qreal DevicePixelRatio) {
  QPixmap picture = PanelBase(DevicePixelRatio, true);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawRecess(p, QRectF(30, 52, 226, 98), 9);  // stand-by, start, stop, with their names below
  const char* names[] = {"STANDBY", "START", "STOP"};
  for (int i = 0; i < 3; ++i) {
    // The captions sit in 68-wide boxes 72 apart, at x 37, 109 and 181, under the three keys.
    DrawCaptionText(p, QRectF(37 + 72 * i, 128, 68, 16), QString::fromLatin1(names[i]));
  }
  DrawRecess(p, QRectF(30, 156, 154, 82), 9);  // reset and time set
  DrawRecess(p, QRectF(30, 243, 228, 59), 9);  // the direction keys
  return picture;
}

QPixmap ClockPanelPicture(qreal DevicePixelRatio) {
  QPixmap picture = PanelBase(DevicePixelRatio, false);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  DrawRecess(p, QRectF(9, 54, 267, 104), 9);  // the target-time display ...
  p.setPen(QPen(QColor(44, 48, 54), 1.0));
  p.drawLine(QPointF(201.5, 62), QPointF(201.5, 150));  // ... with a compartment for its set key
  // A black line over a lighter one a pixel lower gives the separator an etched look; the .5 rows
  // keep each line on one pixel row at ratio 1.
  p.setPen(QPen(QColor(0, 0, 0), 1.0));
  p.drawLine(QPointF(12, 170.5), QPointF(273, 170.5));  // separator
  p.setPen(QPen(QColor(52, 57, 64), 1.0));
  p.drawLine(QPointF(12, 171.5), QPointF(273, 171.5));
  DrawRecess(p, QRectF(10, 213, 268, 82), 9);  // the remaining-mode keys
  return picture;
}

QPixmap StripPicture(qreal DevicePixelRatio) {
  QPixmap picture = NewPicture(DevicePixelRatio, QSize(285, 65));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The panel background goes down first, so the recess's rounded corners show that colour rather
  // than transparency.
  p.fillRect(QRectF(0, 0, 285, 65), kPanelBackground);
  DrawRecess(p, QRectF(2, 2, 281, 61), 10);
  return picture;
}
