#pragma once

#include <QFont>

class QLabel;
class QString;

// Where LargestFittingFont starts to measure.
enum class TFitSearch {
  // Every size from the largest down.
  FromLargest,
  // Measured once at the largest size, then from two sizes above the one scaled down from it (the width
  // grows in step with the size), so that only the last few sizes are measured: for faces that load anew
  // for each size measured.
  NearScaledSize,
};

// Font at the largest pixel size, from MaxPixels down to MinPixels, at which Text is at most Width wide;
// at MinPixels where none is. Where MaxPixels is below MinPixels, Font is returned as it is.
QFont LargestFittingFont(QFont Font, const QString& Text, int Width, int MaxPixels, int MinPixels,
                         TFitSearch Search = TFitSearch::FromLargest);

// Sets a label's text in its font family at the given pixel size, made smaller until the text fits the
// label's width, so that long values (hours of three or four digits, a sign) are never cut.
void FitText(QLabel* Label, const QString& Text, int Pixels);
