#pragma once

// Maps the font names the windows use to installed families of like look, where those are missing.
void InstallFontSubstitutions();
