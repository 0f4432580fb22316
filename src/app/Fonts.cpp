#include "app/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "widgets/FontFamilies.h"

namespace {

struct TFontSubstitution {
  QStringView Name;
  const char16_t* Substitutes[2];
};

// The windows keep the names they were designed with; where such a font is installed it is used as is.
constexpr TFontSubstitution kSubstitutions[] = {
    {kSansFamily, {u"Liberation Sans", u"DejaVu Sans"}},
    {kSerifFamily, {u"Liberation Serif", u"DejaVu Serif"}},
    {kSmallPrintFamily, {u"Liberation Sans", u"DejaVu Sans"}},
    {kSevenSegmentFamily, {u"DSEG7 Classic", u"Liberation Mono"}},
    {kGothicFamily, {u"IPAPGothic", u"IPAGothic"}},
    {kProportionalGothicFamily, {u"IPAPGothic", u"IPAGothic"}},
    // The timer digits are set in this face: a fixed pitch keeps them from jittering.
    {kTimerDigitsFamily, {u"IPAGothic", u"IPAPGothic"}},
};

}  // namespace

void InstallFontSubstitutions() {
  const QStringList installed = QFontDatabase::families();
  for (const TFontSubstitution& entry : kSubstitutions) {
    const QString name = entry.Name.toString();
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
