// The texts of the theme that comes with the program: its name, one text
// per piece kind and one hint per cell, each in Russian and English. The cell
// hints are derived from the geometry of the cube and the start position.
#pragma once

#include <string>

struct TThemeText {
  std::string Rus;
  std::string Eng;
};

TThemeText ThemeTitle();
TThemeText PieceText(int Kind);                     // kind 0..6
TThemeText CellHintText(int Level, int Col, int Row);  // each 0..8
