/*
 * Helpers that build the calculator's small controls. Each one makes a new widget under Parent,
 * which owns it as a Qt child, fixes its geometry, and gives it the calculator's fonts and
 * colours. Keys and switches also take their caption as their accessible name, so a screen reader
 * reads what is drawn. CaptionColour reads the caption colour back from the palette's WindowText
 * role.
 */
#include "calculator/PageParts.h"

#include <QLabel>

#include "assets/PanelPictures.h"
#include "widgets/Colours.h"
#include "widgets/FontFamilies.h"
#include "widgets/PictureButton.h"
#include "widgets/TouchButton.h"

namespace {

// The height of a page's title bar; both pages place their panel or keypad at y 35, just below it.
constexpr int kTitleHeight = 34;
constexpr int kTitlePixels = 18;
constexpr int kSwitchPixels = 19;

}  // namespace

QLabel* NewPageTitle(QWidget* Parent, const QString& Text, const QColor& Colour, int Width) {
  auto* title = new QLabel(Text, Parent);
  title->setObjectName(QStringLiteral("PageTitle"));
  title->setGeometry(0, 0, Width, kTitleHeight);
  title->setIndent(14);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The selector names the label's own object name, so the gradient, bottom edge and rounding
  // apply to this title only and not to its children. Colour is the text colour; the ground runs
  // from the light edge colour down to a dark grey.
  title->setStyleSheet(QStringLiteral("#PageTitle { color: %1; background: qlineargradient(x1:0, y1:0, x2:0, "
                                      "y2:1, stop:0 %2, stop:1 #1B1F24); border-bottom: 1px solid %3; "
                                      "border-radius: 3px; }")
                           .arg(Colour.name(), kEdgeLight.name(), kEdgeShadow.name()));
  title->setFont(PixelFont(kGothicFamily, kTitlePixels, true));
  return title;
}

TTouchButton* NewCalcKey(QWidget* Parent, const QString& Caption, int Pixels, const QRect& Place) {
  auto* key = new TTouchButton(Caption, Pixels, Parent);
  key->setGeometry(Place);
  key->setAccessibleName(Caption);
  return key;
}

TPictureButton* NewSwitchKey(QWidget* Parent, const QString& Caption, const QRect& Place) {
  auto* key = new TPictureButton(Parent);
  key->setGeometry(Place);
  key->SetButtonStyle(TButtonStyle::bsNone);
  key->SetFocusStyle(TFocusStyle::bfsNone);
  key->SetColorChange(false);
  key->SetStretch(false);
  key->SetColor(kDarkGround);
  // The picture is drawn at the key's own size and the parent's device pixel ratio, so it matches
  // the key on high-density screens.
  key->SetPictureMaker(KeyPictureMaker(TKeyGlyph::Plain, Place.size(), Parent->devicePixelRatioF()));
  key->setFont(PixelFont(kGothicFamily, kSwitchPixels, true));
  key->SetCaption(Caption);
  key->SetDrawCaption(true);
  key->setAccessibleName(Caption);
  SetCaptionColour(key, Qt::white);
  return key;
}

void SetCaptionColour(TPictureButton* Key, const QColor& Colour) {
  SetTextColour(Key, Colour);
}

QColor CaptionColour(const TPictureButton* Key) {
  return Key->palette().color(QPalette::WindowText);
}

QLabel* NewCalcText(QWidget* Parent, const QString& Text, const QFont& Font, const QColor& Colour,
                    const QRect& Place, Qt::Alignment Alignment) {
  auto* label = new QLabel(Text, Parent);
  label->setFont(Font);
  SetTextColour(label, Colour);
  label->setAlignment(Alignment);
  label->setGeometry(Place);
  return label;
}

QWidget* NewBlackBox(QWidget* Parent, const QRect& Place) {
  auto* box = new QWidget(Parent);
  box->setObjectName(QStringLiteral("BlackBox"));
  box->setGeometry(Place);
  box->setStyleSheet(
      QStringLiteral("#BlackBox { background: black; border: 1px solid %1; }").arg(kDisplayBorder.name()));
  // Lets this plain widget paint the style sheet's black ground and border.
  box->setAttribute(Qt::WA_StyledBackground);
  return box;
}
