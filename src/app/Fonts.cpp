#include "app/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

struct TFontSubstitution {
  const char16_t* Name;
  const char16_t* Substitutes[2];
};

// The windows keep the names they were designed with; where such a font is installed it is used as is.
constexpr TFontSubstitution kSubstitutions[] = {
    {u"Arial", {u"Liberation Sans", u"DejaVu Sans"}},
    {u"Times New Roman", {u"Liberation Serif", u"DejaVu Serif"}},
    {u"Small Fonts", {u"Liberation Sans", u"DejaVu Sans"}},
    {u"7barP", {u"DSEG7 Classic", u"Liberation Mono"}},
    {u"メイリオ", {u"IPAPGothic", u"IPAGothic"}},
    {u"ＭＳ Ｐゴシック", {u"IPAPGothic", u"IPAGothic"}},
    // The timer digits are set in this face: a fixed pitch keeps them from jittering.
    {u"小塚ゴシック Pr6N M", {u"IPAGothic", u"IPAPGothic"}},
};

}  // namespace

void InstallFontSubstitutions() {
  const QStringList installed = QFontDatabase::families();
  for (const TFontSubstitution& entry : kSubstitutions) {
    const QString name = QString::fromUtf16(entry.Name);
    if (installed.contains(name)) {
      continue;
    }
    QStringList substitutes;
    for (const char16_t* substitute : entry.Substitutes) {
      substitutes << QString::fromUtf16(substitute);
    }
    QFont::insertSubstitutions(name, substitutes);
  }
}
