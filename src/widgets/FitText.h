#pragma once

class QLabel;
class QString;

// Sets a label's text in its font family at the given pixel size, made smaller until the text fits the
// label's width, so that long values (hours of three or four digits, a sign) are never cut.
void FitText(QLabel* Label, const QString& Text, int Pixels);
