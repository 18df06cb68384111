/*
 * Builds the Russian and English texts of the theme from cell coordinates alone, plus one start
 * position built once. Index 4 is the middle plane on each axis; on screen a row index r appears
 * as 9 − r. CellHintText picks the first sentence, from MiddlePlanes for middle-plane cells or
 * OrdinaryCell for the others. Promotion, StartPiece and Castling then append sentences that each
 * start with a space. The helpers only assign or append to the TThemeText passed in, so that order
 * must hold.
 */
#include "ThemeTexts.h"

#include <vector>

#include "UnitGame.h"

namespace {

// Indexed by colour index; the fourth colour is called Red in the texts.
constexpr const char* ColorEng[4] = {"White", "Black", "Yellow", "Red"};
constexpr const char* ColorRus[4] = {"белых", "чёрных", "жёлтых", "красных"};  // "of White" and so on
// Indexed by kind p % 7, the same order as PieceText.
constexpr const char* KindEng[7] = {"Vexar", "king", "queen", "rook", "bishop", "knight", "pawn"};
constexpr const char* KindRus[7] = {"Вексара", "короля", "ферзя", "ладьи", "слона", "коня", "пешки"};

// Indices 0, 1, 7 and 8 are the outer two values on an axis.
bool Home(int v) { return v <= 1 || v >= 7; }

// The column letter and the row shown as 9 − Row: Row 8 gives rank 1, Row 0 gives rank 9.
std::string Square(int Col, int Row) { return std::string(1, ColumnLetters[Col]) + std::to_string(9 - Row); }
std::string Cell(int Level, int Col, int Row) { return std::string(LevelNames[Level]) + ":" + Square(Col, Row); }

// {"x", "y", "z"} with "and" gives "x, y and z". One item stays as it is, and no items give an
// empty string.
std::string Join(const std::vector<std::string>& Items, const char* And) {
  std::string s;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) s += i + 1 == Items.size() ? std::string(" ") + And + " " : ", ";
    s += Items[i];
  }
  return s;
}

// The colour whose home block holds the cell, -1 outside the home blocks.
int HomeBlockColor(int Level, int Row) {
  if (!Home(Level) || !Home(Row)) return -1;
  const bool low = Level <= 1, back = Row >= 7;
  return low ? (back ? ciWhite : ciBlack) : (back ? ciYellow : ciBrown);
}

// The cells a Vexar on (Level, Col, Row), on exactly one middle plane,
// freezes; empty when its line lies in a home block.
void FrozenLine(int Level, int Col, int Row, TThemeText& t) {
  const std::string lv = LevelNames[Level];
  if (Col == 4) {
    // The row sentence is only dropped when both the level and the row are home values.
    if (Home(Level) && Home(Row)) {
      t.Eng += " A Vexar here freezes nothing: its row lies in a home block.";
      t.Rus += " Вексар здесь ничего не замораживает: его горизонталь лежит в домашнем блоке.";
      return;
    }
    const std::string n = std::to_string(9 - Row);
    t.Eng += " A Vexar here freezes row " + n + " of level " + lv + ": a" + n + "–d" + n + " and f" + n + "–i" + n + ".";
    t.Rus += " Вексар на этом поле замораживает горизонталь " + n + " уровня " + lv + ": a" + n + "–d" + n + " и f" + n +
             "–i" + n + ".";
    return;
  }
  if (Row == 4) {
    const std::string c(1, ColumnLetters[Col]);
    std::string eng, rus;
    if (Home(Level)) {
      std::vector<std::string> cells;
      for (int r : {2, 3, 5, 6}) cells.push_back(Square(Col, r));
      eng = Join(cells, "and");
      rus = Join(cells, "и");
    } else {
      eng = c + "9–" + c + "6 and " + c + "4–" + c + "1";
      rus = c + "9–" + c + "6 и " + c + "4–" + c + "1";
    }
    t.Eng += " A Vexar here freezes column " + c + " of level " + lv + ": " + eng + ".";
    t.Rus += " Вексар на этом поле замораживает вертикаль " + c + " уровня " + lv + ": " + rus + ".";
    return;
  }
  // Level V: the line through the levels.
  const std::string sq = Square(Col, Row);
  std::string eng, rus;
  // In a home row only levels 2, 3, 5 and 6 are named.
  if (Home(Row)) {
    std::vector<std::string> cells;
    for (int l : {2, 3, 5, 6}) cells.push_back(Cell(l, Col, Row));
    eng = Join(cells, "and");
    rus = Join(cells, "и");
  } else {
    eng = "I:" + sq + "–IV:" + sq + " and VI:" + sq + "–IX:" + sq;
    rus = "I:" + sq + "–IV:" + sq + " и VI:" + sq + "–IX:" + sq;
  }
  t.Eng += " A Vexar here freezes the line " + sq + " through the levels: " + eng + ".";
  t.Rus += " Вексар на этом поле замораживает линию " + sq + " сквозь уровни: " + rus + ".";
}

// Assigns rather than appends, so it must come first. The count of middle planes through the cell
// picks the sentence. Zero cannot occur, because the caller requires at least one, so the default
// case is all three.
void MiddlePlanes(int Level, int Col, int Row, TThemeText& t) {
  std::vector<std::string> eng, rus;
  if (Col == 4) eng.push_back("column e"), rus.push_back("вертикаль e");
  if (Row == 4) eng.push_back("row 5"), rus.push_back("горизонталь 5");
  if (Level == 4) eng.push_back("level V"), rus.push_back("уровень V");
  switch (eng.size()) {
    case 1:
      t.Eng = "Middle plane (" + eng[0] +
              "): only a Vexar may stop here; any other piece enters only to capture a Vexar and is removed "
              "with it.";
      t.Rus = "Средняя плоскость (" + rus[0] +
              "): остановиться здесь может только Вексар; другая фигура входит сюда, лишь беря Вексара, и "
              "снимается с доски вместе с ним.";
      // The frozen line is added only for cells on exactly one plane; crossings freeze nothing.
      FrozenLine(Level, Col, Row, t);
      break;
    case 2:
      t.Eng = "Crossing of two middle planes (" + Join(eng, "and") +
              "): only a Vexar may stop here, and a Vexar here freezes nothing.";
      t.Rus = "Пересечение двух средних плоскостей (" + Join(rus, "и") +
              "): остановиться здесь может только Вексар, и Вексар здесь ничего не замораживает.";
      break;
    default:
      t.Eng = "Centre of the cube, on all three middle planes: only a Vexar may stop here, and a Vexar here "
              "freezes nothing.";
      t.Rus = "Центр куба, на всех трёх средних плоскостях: остановиться здесь может только Вексар, и Вексар "
              "здесь ничего не замораживает.";
      break;
  }
}

// A cell in a home block gets a single sentence. Any other cell names the three Vexar squares that
// freeze it, found by setting its column, its row or its level to the middle index 4.
void OrdinaryCell(int Level, int Col, int Row, TThemeText& t) {
  const int home = HomeBlockColor(Level, Row);
  if (home >= 0) {
    t.Eng = std::string("Home block of ") + ColorEng[home] + ": no Vexar can freeze this cell.";
    t.Rus = std::string("Домашний блок ") + ColorRus[home] + ": это поле не замораживается.";
    return;
  }
  const std::string byRow = Cell(Level, 4, Row), byCol = Cell(Level, Col, 4), byLevel = Cell(4, Col, Row);
  t.Eng = "A Vexar on " + byRow + " (along the row), " + byCol + " (along the column) or " + byLevel +
          " (through the levels) freezes this cell.";
  t.Rus = "Это поле замораживает Вексар на " + byRow + " (по горизонтали), на " + byCol + " (по вертикали) или на " +
          byLevel + " (сквозь уровни).";
}

void StartPiece(int Level, int Col, int Row, TThemeText& t) {
  // Built once on the first call and then shared by all calls; it is never freed.
  static TGame* start = [] {
    auto* g = new TGame;
    g->Status = cnWhite;
    g->SetupStartPosition();
    return g;
  }();
  const TPieceCode p = start->GetPiece(Level, Col, Row);
  if (p < 0) return;
  // p / 7 gives the colour and p % 7 the kind, which index the tables above.
  t.Eng += std::string(" Start cell of ") + ColorEng[p / 7] + "'s " + KindEng[p % 7] + ".";
  t.Rus += std::string(" Начальное поле ") + KindRus[p % 7] + " " + ColorRus[p / 7] + ".";
}

void Castling(int Level, int Col, int Row, TThemeText& t) {
  // Only cells on a back row (0 or 8) of an outer level (0 or 8) can take part in castling.
  if ((Level != 0 && Level != 8) || (Row != 0 && Row != 8)) return;
  const int color = HomeBlockColor(Level, Row);
  const std::string n = std::to_string(9 - Row);
  // Corner cells are the rooks' cells. At Level 0, Row 8, Col 0 (white), the king ends on
  // Square(2, 8) and the rook on Square(3, 8).
  if (Col == 0 || Col == 8) {
    const bool left = Col == 0;
    const std::string name = left ? "0-0-0" : "0-0";
    const std::string king = Square(left ? 2 : 7, Row), rook = Square(left ? 3 : 6, Row);
    t.Eng += " Castling " + name + ": " + ColorEng[color] + "'s king moves onto this rook's cell and ends on " + king +
             ", the rook on " + rook + ".";
    t.Rus += " Рокировка " + name + ": король " + ColorRus[color] + " ходит на это поле ладьи и встаёт на " + king +
             ", а ладья — на " + rook + ".";
  } else if (Col == 1 || Col == 2 || Col == 3 || Col == 6 || Col == 7) {
    const std::string name = Col <= 3 ? "0-0-0" : "0-0";
    t.Eng += " For " + std::string(ColorEng[color]) + "'s castling " + name +
             " this cell must be empty and out of reach of every other colour.";
    t.Rus += " Для рокировки " + std::string(ColorRus[color]) + " " + name +
             " это поле должно быть свободно и недоступно фигурам других цветов.";
  }
}

// Only called for cells off the middle planes. Level 8 counts for White and Black anywhere on it,
// and level 0 for Yellow and Brown. Each colour also promotes on one back row of its own home
// level.
void Promotion(int Level, int Row, TThemeText& t) {
  const bool promotes[4] = {
      (Level == 0 && Row == 0) || Level == 8,  // white
      (Level == 0 && Row == 8) || Level == 8,  // black
      (Level == 8 && Row == 0) || Level == 0,  // yellow
      (Level == 8 && Row == 8) || Level == 0,  // brown
  };
  std::vector<std::string> eng, rus;
  for (int i = 0; i < 4; ++i)
    if (promotes[i]) eng.push_back(ColorEng[i]), rus.push_back(ColorRus[i]);
  if (eng.empty()) return;
  t.Eng += " Pawns of " + Join(eng, "and") + " promote here.";
  t.Rus += " Здесь превращаются пешки " + Join(rus, "и") + ".";
}

}  // namespace

// Russian first, in the field order of TThemeText.
TThemeText ThemeTitle() { return {"Геометрия куба", "Geometry of the cube"}; }

TThemeText PieceText(int Kind) {
  static const TThemeText texts[7] = {
      {"Вексар. Стоит только на средних плоскостях: вертикали e, горизонтали 5 и уровне V. Ходит на любое "
       "свободное поле средних плоскостей на любое расстояние и никогда не бьёт; четыре Вексара одного цвета делят "
       "ограниченный запас ходов. Стоя ровно на одной средней плоскости, замораживает линию, проходящую через него "
       "поперёк этой плоскости, за пределами домашних блоков. Фигура, взявшая Вексара, снимается с доски вместе с "
       "ним.",
       "Vexar. Stands only on the middle planes: column e, row 5 and level V. Moves to any empty middle-plane "
       "cell at any distance and never captures; the four Vexars of a colour share a limited number of moves. "
       "Standing on exactly one middle plane, it freezes the line through it that crosses that plane, outside "
       "the home blocks. A piece that captures a Vexar is removed together with it."},
      {"Король. Ходит на любое из 26 полей окружающего его блока 3×3×3; шаг через среднюю плоскость удлиняется на "
       "одно поле. Никогда не бьёт Вексара и может вставать на замороженные поля. Рокируется на своём домашнем "
       "уровне с ладьёй заднего ряда: король ходит на угловое поле ладьи. Король под шахом без допустимого хода "
       "получает мат; мат и тогда, когда король под шахом стоит на поле, замороженном другим цветом.",
       "King. Steps to any of the up to 26 cells of the 3×3×3 block around it; a step across a middle plane is "
       "made one cell longer. Never captures a Vexar and may step onto frozen cells. Castles on its home level "
       "with a rook of its back row by moving onto the rook's corner cell. A king in check without a legal move "
       "is mated, and so is a king in check on a cell frozen by another colour."},
      {"Ферзь. Соединяет ладью и слона: ходит на любое расстояние по вертикали, по горизонтали и сквозь уровни, "
       "по диагоналям своего уровня и по пространственным диагоналям, где уровень, вертикаль и горизонталь "
       "меняются на единицу за шаг. Перелетает пустые поля средних плоскостей и может остановиться за ними.",
       "Queen. Combines rook and bishop: moves any distance along its column, its row or through the levels, "
       "along the diagonals of its level and along the space diagonals, where level, column and row all change "
       "by one per step. Passes over empty middle-plane cells and may stop beyond them."},
      {"Ладья. Ходит на любое расстояние по своей вертикали, по горизонтали или прямо сквозь уровни. Перелетает "
       "пустые поля средних плоскостей, а встаёт на них, только беря Вексара. Ладьи заднего ряда участвуют в "
       "рокировке.",
       "Rook. Moves any distance along its column, along its row or straight through the levels. Passes over "
       "empty middle-plane cells and stops on one only to capture a Vexar. The rooks of the back row take part "
       "in castling."},
      {"Слон. Ходит на любое расстояние по диагоналям своего уровня и по пространственным диагоналям, на которых "
       "уровень, вертикаль и горизонталь меняются на единицу за шаг. Перелетает пустые поля средних плоскостей.",
       "Bishop. Moves any distance along the diagonals of its level and along the space diagonals, on which "
       "level, column and row all change by one per step. Passes over empty middle-plane cells."},
      {"Конь. Прыгает на два поля по одной оси и на одно по другой: в пределах уровня или между уровнями. "
       "Перепрыгивает среднюю вертикаль, среднюю горизонталь и уровень V, будто их нет, а на поле средней "
       "плоскости встаёт, только беря стоящего там Вексара.",
       "Knight. Jumps two cells along one axis and one along another, within its level or between levels. Jumps "
       "over the middle column, the middle row and level V as if they were not there, and lands on a "
       "middle-plane cell only to capture a Vexar standing there."},
      {"Пешка. Ходит на одно поле вперёд по своему уровню к дальнему краю доски или на один уровень прочь от "
       "своих домашних уровней; с начальных рядов и уровней может пойти на два поля. Бьёт на одно поле вперёд по "
       "диагонали, в том числе вместе с шагом на уровень, и берёт на проходе. Пешки белых и чёрных превращаются "
       "на уровне IX, пешки жёлтых и красных — на уровне I, и каждая также на дальнем ряду уровня своего заднего "
       "ряда.",
       "Pawn. Advances one cell on its level towards the far side of the board, or one level away from its home "
       "levels; from its first rows and levels it may advance two. Captures one cell diagonally forward, also "
       "together with the level step, and takes en passant. White and Black pawns promote on level IX, Yellow "
       "and Red pawns on level I, and each also on the far row of the level of its back row."},
  };
  // A kind outside 0..6 gives two empty texts.
  return Kind >= 0 && Kind < 7 ? texts[Kind] : TThemeText{};
}

TThemeText CellHintText(int Level, int Col, int Row) {
  TThemeText t;
  // A cell lies on a middle plane when any of its three coordinates is 4.
  if (Level == 4 || Col == 4 || Row == 4)
    MiddlePlanes(Level, Col, Row, t);
  else {
    OrdinaryCell(Level, Col, Row, t);
    Promotion(Level, Row, t);
  }
  // Appended for every cell; StartPiece adds nothing for a cell that is empty in the start
  // position.
  StartPiece(Level, Col, Row, t);
  Castling(Level, Col, Row, t);
  return t;
}
