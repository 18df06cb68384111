/*
 * Holds the game state: a 9 x 9 x 9 board of cells with a piece code, a mark and per-colour freeze
 * flags, plus each colour's state, check flag and en-passant record. It sets up the start position
 * and writes and reads a level as text. It also asks piece objects for moves and keeps only the
 * moves that leave the mover's king unattacked, using the Testing overlay. EvaluatePlayers uses
 * these to find check, mate and stalemate, and removes the pieces of a colour that is out.
 * Castling rights, en passant and promotion are updated from Fig, the piece being moved, and
 * Status, the colour to move.
 */
#include "UnitGame.h"

#include <charconv>
#include <memory>

#include "UnitMove.h"

#include "UnitBishop.h"
#include "UnitKing.h"
#include "UnitKnight.h"
#include "UnitPawn.h"
#include "UnitQueen.h"
#include "UnitRook.h"
#include "UnitVexar.h"

namespace {
// The single game that GetGame hands out; FreeGame destroys it, and the next GetGame builds a
// fresh one.
std::unique_ptr<TGame> GGame;
}

TGame::TGame() {
  ClearGame();
  // A new object's en-passant records read 0: every path that starts or
  // loads a game sets them.
  for (auto& p : Pawn) p = 0;
  Mode = gmNone;
  MyColor = cnWhite;
}

TGame* TGame::GetGame() {
  // Created on first use.
  if (!GGame) GGame = std::make_unique<TGame>();
  return GGame.get();
}

void TGame::FreeGame() { GGame.reset(); }

void TGame::ClearPieces() {
  for (auto& level : Board)
    for (auto& col : level)
      for (auto& cell : col) cell.Piece = pcEmpty;
}

void TGame::ClearMarks() {
  for (auto& level : Board)
    for (auto& col : level)
      for (auto& cell : col) cell.Mark = cmNone;
}

void TGame::ClearFreeze() {
  // Middle-plane cells never carry a flag, so they are left alone.
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (l != 4 && c != 4 && r != 4)
          for (auto& f : Board[l][c][r].Frozen) f = 0;
}

// Resets to no game: every colour gets both castlings, no Vexar moves left, no en-passant record
// (-1) and no check, on an empty board with no marks and no freeze flags.
void TGame::ClearGame() {
  Status = gsNoGame;
  for (int i = 0; i < 4; ++i) {
    State[i] = psBothCastlings;
    VexarMovesLeft[i] = 0;
    Pawn[i] = -1;
    Check[i] = false;
  }
  Draw = 0;
  ClearPieces();
  ClearMarks();
  ClearFreeze();
}

void TGame::SetPiece(int32_t Level, int32_t Col, int32_t Row, TPieceCode Code) {
  // Coordinates off the board are ignored here, as in SetMark; GetCell and GetMark read a default
  // cell and no mark there.
  if (OnBoard(Level, Col, Row)) Board[Level][Col][Row].Piece = Code;
}

TCell TGame::GetCell(int32_t Level, int32_t Col, int32_t Row) const {
  return OnBoard(Level, Col, Row) ? Board[Level][Col][Row] : TCell{};
}

TCellMark TGame::GetMark(int32_t Level, int32_t Col, int32_t Row) const {
  return OnBoard(Level, Col, Row) ? Board[Level][Col][Row].Mark : cmNone;
}

void TGame::SetMark(int32_t Level, int32_t Col, int32_t Row, TCellMark Mark) {
  if (OnBoard(Level, Col, Row)) Board[Level][Col][Row].Mark = Mark;
}

void TGame::SetFrozenBy(int ColorIndex, int32_t Level, int32_t Col, int32_t Row, bool Value) {
  // The unsigned cast turns a negative colour index into a large value, so only indices 0 to 3 are
  // written.
  if (OnBoard(Level, Col, Row) && static_cast<unsigned>(ColorIndex) < 4)
    Board[Level][Col][Row].Frozen[ColorIndex] = Value ? 1 : 0;
}

// Scans level, then column, then row, and stops at the first match. When nothing matches, Coord
// keeps the value the caller put there; EvaluatePlayer relies on this with its -1 start.
void TGame::FindPiece(TPieceCode Code, TCoord& Coord) const {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (GetPiece(l, c, r) == Code) {
          Coord = TCoord{l, c, r};
          return;
        }
}

// Without a game the board stays empty. Otherwise each present colour gets its back row and three
// pawn rows, and the freeze flags are computed for the new position.
void TGame::SetupStartPosition() {
  ClearPieces();
  ClearMarks();
  if (Status == gsNoGame) return;

  // Back row, columns a to i: rook, knight, bishop, queen, Vexar, king,
  // bishop, knight, rook (as piece kinds).
  static constexpr TPieceKind BackRow[9] = {pkRook, pkKnight, pkBishop, pkQueen, pkVexar,
                                            pkKing, pkBishop, pkKnight, pkRook};
  struct Home {
    int BackLevel, BackRow, PawnLevel, PawnRow, OtherLevel, OtherRows[2];
  };
  static constexpr Home Homes[4] = {
      {0, 8, 0, 7, 1, {7, 8}},  // white
      {0, 0, 0, 1, 1, {0, 1}},  // black
      {8, 8, 8, 7, 7, {7, 8}},  // yellow
      {8, 0, 8, 1, 7, {0, 1}},  // brown
  };
  for (int ci = 0; ci < 4; ++ci) {
    if (State[ci] == psAbsent) continue;
    const Home& h = Homes[ci];
    // A colour's codes are its index times 7 plus the piece kind; black, index 1, puts its rook at
    // 7 + pkRook.
    const int base = ci * 7;
    auto pawnRow = [&](int level, int row) {
      // The middle column of every pawn row holds a Vexar, so with the back row each colour starts
      // with four Vexars.
      for (int c = 0; c < 9; ++c) SetPiece(level, c, row, base + (c == 4 ? pkVexar : pkPawn));
    };
    for (int c = 0; c < 9; ++c) SetPiece(h.BackLevel, c, h.BackRow, base + BackRow[c]);
    pawnRow(h.PawnLevel, h.PawnRow);
    pawnRow(h.OtherLevel, h.OtherRows[0]);
    pawnRow(h.OtherLevel, h.OtherRows[1]);
  }
  ComputeFreeze();
}

// Writes the 81 codes of one level row by row, columns within each row, each followed by '|'. The
// tenth item is column 0, row 1. A level outside 0 to 8 gives an empty string.
std::string TGame::EncodeLevel(int32_t Level) const {
  std::string text;
  if (static_cast<uint32_t>(Level) > 8) return text;
  text.reserve(81 * 4);
  char buf[16];
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      auto res = std::to_chars(buf, buf + sizeof buf, Board[Level][c][r].Piece);
      text.append(buf, res.ptr);
      text.push_back('|');
    }
  return text;
}

// Reads up to 81 codes in EncodeLevel's order. Item k goes to column k % 9 and row k / 9, so item
// 10 lands in column 1, row 1. Leading bytes up to a space are skipped, and empty items take no
// cell. Cells past the last item keep their pieces. An item with any other character, including a
// trailing space, throws EConvertError.
void TGame::DecodeLevel(int32_t Level, std::string_view Text) {
  if (static_cast<uint32_t>(Level) > 8) return;
  int k = 0;
  size_t pos = 0;
  // Using <= reads the final item after the last bar, so text without a trailing bar still yields
  // its last code.
  while (pos <= Text.size() && k < 81) {
    size_t bar = Text.find('|', pos);
    if (bar == std::string_view::npos) bar = Text.size();
    std::string_view item = Text.substr(pos, bar - pos);
    pos = bar + 1;
    while (!item.empty() && static_cast<unsigned char>(item.front()) <= ' ') item.remove_prefix(1);
    if (item.empty()) {
      // An empty item at the very end stops the loop; elsewhere it is passed over without using a
      // cell.
      if (bar == Text.size()) break;
      continue;
    }
    int32_t value = 0;
    std::string_view digits = item;
    // One sign, then digits: the conversion takes a '+' as well, but not "+-5".
    if (digits.front() == '+') {
      digits.remove_prefix(1);
      if (!digits.empty() && digits.front() == '-') digits = {};
    }
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size())
      throw EConvertError("'" + std::string(item) + "' is not a valid integer value");
    Board[Level][k % 9][k / 9].Piece = value;
    ++k;
  }
}

// A cell whose level and row are both within 0 to 1 or 7 to 8 is never frozen. In cooperative
// play, a cell holding a piece of the partner colour is not frozen either.
bool TGame::CanFreeze(int VexarColorIndex, int32_t Level, int32_t Col, int32_t Row) const {
  auto home = [](int32_t v) { return v <= 1 || v >= 7; };
  if (home(Level) && home(Row)) return false;
  if (OptCooperative) {
    const int partner = VexarColorIndex ^ 2;  // white with yellow, black with brown
    if (IsOfColor(partner + 2, GetPiece(Level, Col, Row))) return false;
  }
  return true;
}

// Each Vexar sets its colour's flag on every cell of the three board lines through it, one per
// axis; pieces in between do not stop it. A line is skipped when one of its fixed coordinates is
// 4, and on each line the cell with index 4 is skipped. A Vexar at level 0, column 4, row 5
// therefore covers only the line along the columns.
void TGame::ComputeFreeze() {
  ClearFreeze();
  for (int L = 0; L < 9; ++L)
    for (int C = 0; C < 9; ++C)
      for (int R = 0; R < 9; ++R) {
        const TPieceCode p = GetPiece(L, C, R);
        if (!IsVexar(p)) continue;
        // x is the Vexar's colour index; x + 2 is its colour number.
        const int x = p / 7;
        auto consider = [&](int32_t l, int32_t c, int32_t r) {
          // Cells holding the Vexar's own colour, and cells CanFreeze refuses, stay unflagged.
          if (CanFreeze(x, l, c, r) && !IsOfColor(x + 2, GetPiece(l, c, r))) Board[l][c][r].Frozen[x] = 1;
        };
        for (int l = 0; l < 9; ++l) {
          if (l == 4) continue;
          if (L != 4 && R != 4) consider(L, l, R);
          if (L != 4 && C != 4) consider(L, C, l);
          if (C != 4 && R != 4) consider(l, C, R);
        }
      }
}

namespace {
// Colour index of a king code 1, 8, 15, 22; -1 for anything else.
int KingIndex(int32_t KingCode) {
  return (KingCode == 1 || KingCode == 8 || KingCode == 15 || KingCode == 22) ? KingCode / 7 : -1;
}
}  // namespace

// The pieces on the stored board in scan order: level outermost, row
// innermost, so that the index of a cell is Level * 81 + Col * 9 + Row.
struct TGame::TPieceList {
  // How many of the 729 slots are filled.
  int Count = 0;
  int Bad = 0;  // codes outside 0..27, reported by every scan that meets them
  // Cell indices run from 0 to 728, which fits in 16 bits.
  int16_t Cell[729];
  TPieceCode Code[729];
};

namespace {
// The unsigned cast makes negative codes large, so they count as bad too.
bool IsBadCode(TPieceCode Code) { return static_cast<uint32_t>(Code) > 27; }
int CellIndex(int32_t Level, int32_t Col, int32_t Row) {
  // Off-board coordinates give -1, which matches no stored cell.
  return TGame::OnBoard(Level, Col, Row) ? Level * 81 + Col * 9 + Row : -1;
}
// The inverse of the cell index: cell 100 is level 1, column 2, row 1.
TFigure FigureAt(TPieceCode Code, int Cell) { return TFigure{Code, Cell / 81, Cell / 9 % 9, Cell % 9}; }
}  // namespace

// Builds a piece object of Figure's kind (code % 7), hands it to Action and returns Action's
// result. Any kind that is not listed is handled by the pawn case.
template <typename Fn>
decltype(auto) TGame::WithPiece(const TFigure& Figure, Fn Action) {
  // The piece object lives on the stack for this one question.
  switch (Figure.Code % 7) {
    case pkVexar: { TVexar piece(*this, Figure); return Action(piece); }
    case pkKing: { TKing piece(*this, Figure); return Action(piece); }
    case pkQueen: { TQueen piece(*this, Figure); return Action(piece); }
    case pkRook: { TRook piece(*this, Figure); return Action(piece); }
    case pkBishop: { TBishop piece(*this, Figure); return Action(piece); }
    case pkKnight: { TKnight piece(*this, Figure); return Action(piece); }
    default: { TPawn piece(*this, Figure); return Action(piece); }
  }
}

// A bad code empties the list and reports the error when a UI is attached. Otherwise the piece
// computes its moves, which are assigned to Moves.
void TGame::GetPieceMoves(const TFigure& Figure, TFigCoord& Moves) {
  if (IsBadCode(Figure.Code)) {
    Moves.Clear();
    if (Ui) Ui->ShowPieceCodeError(msg_bad_piece_code);
    return;
  }
  WithPiece(Figure, [&Moves](TMove& piece) { Moves = piece.GetMoves(); });
}

void TGame::CollectPieces(TPieceList& Pieces) const {
  Pieces.Count = Pieces.Bad = 0;
  const TCell* cells = &Board[0][0][0];
  for (int i = 0; i < 729; ++i) {
    const TPieceCode p = cells[i].Piece;
    if (p == pcEmpty) continue;
    Pieces.Cell[Pieces.Count] = static_cast<int16_t>(i);
    Pieces.Code[Pieces.Count++] = p;
    Pieces.Bad += IsBadCode(p);
  }
}

// True when Figure reaches any of the Count cells. A bad code answers false, after GetPieceMoves
// has reported it, so each check that meets the code reports it again. MayReach gates the full
// Reaches, so the piece object is built only for cells the test lets through.
bool TGame::OpposingReaches(const TFigure& Figure, const TCoord* Cells, int Count) {
  if (IsBadCode(Figure.Code)) {
    TFigCoord none;
    GetPieceMoves(Figure, none);
    return false;
  }
  for (int i = 0; i < Count; ++i)
    if (TMove::MayReach(Figure.Code, Figure.Level, Figure.Col, Figure.Row, Cells[i]) &&
        WithPiece(Figure, [&](TMove& piece) { return piece.Reaches(Cells[i]); }))
      return true;
  return false;
}

// Takes a new piece snapshot, for callers that have none.
bool TGame::FilterLegalMoves(const TFigCoord& Moves, bool Mark) {
  TPieceList pieces;
  CollectPieces(pieces);
  return FilterLegal(pieces, Moves, Mark);
}

// Tries each target of Fig for ActiveColor. While Testing is set, the board reads as if Fig stood
// on TestTarget, and a target is legal when no opposing non-Vexar piece then reaches the active
// king. Pieces is the stored board before the move, so the empty source, the captured target and
// Fig at its new cell are handled by hand. This asks the same questions, in the same scan order,
// as a scan through the overlay would. Legal targets get cmTarget when Mark is set, and the result
// tells whether any target is legal.
bool TGame::FilterLegal(const TPieceList& Pieces, const TFigCoord& Moves, bool Mark) {
  const int32_t king = KingOf(ActiveColor);
  const int source = CellIndex(Fig.Level, Fig.Col, Fig.Row);
  // The king's stored cells in scan order; a level string may bring several.
  int16_t kings[729];
  int kingCount = 0;
  for (int i = 0; i < Pieces.Count; ++i)
    if (Pieces.Code[i] == king) kings[kingCount++] = Pieces.Cell[i];
  // How the scan treats Fig's code where the overlay shows it.
  const bool figScanned = Fig.Code != pcEmpty && !IsVexar(Fig.Code) && !IsOfColor(ActiveColor, Fig.Code);
  // Without codes to report, the answer is known at the first legal target.
  const bool quiet = Pieces.Bad == 0 && !(figScanned && IsBadCode(Fig.Code));
  // The stored pieces that the scan examines and that may reach the king's
  // cell, by their place in Pieces; built anew when that cell changes.
  int16_t near[729];
  int nearCount = 0;
  TCoord nearOf{-1, -1, -1};
  int lastHit = -1;
  TCoord lastHitOf{-1, -1, -1};
  bool result = false;
  for (int m = 0; m < Moves.Count(); ++m) {
    const TCoord& t = Moves[m];
    Testing = true;
    TestTarget = t;
    const int target = CellIndex(t.Level, t.Col, t.Row);
    // Through the overlay the source reads empty (first) and the target reads Fig.
    const int shown = target != source ? target : -1;
    int kingCell = -1;
    // The first stored king that neither moves nor is captured.
    for (int i = 0; i < kingCount; ++i)
      if (kings[i] != source && kings[i] != target) {
        kingCell = kings[i];
        break;
      }
    // When Fig is the king, its new cell replaces a later stored king, as a scan through the
    // overlay would find it first.
    if (shown >= 0 && Fig.Code == king && (kingCell < 0 || shown < kingCell)) kingCell = shown;
    // With no king on the board the target stands in for it.
    const TCoord k = kingCell >= 0 ? TCoord{kingCell / 81, kingCell / 9 % 9, kingCell % 9} : t;
    // The near list depends only on the king's cell, so every target that leaves the king in place
    // reuses it.
    if (m == 0 || !(k == nearOf)) {
      nearOf = k;
      nearCount = 0;
      for (int i = 0; i < Pieces.Count; ++i) {
        const TPieceCode p = Pieces.Code[i];
        if (IsVexar(p) || IsOfColor(ActiveColor, p)) continue;
        const TFigure f = FigureAt(p, Pieces.Cell[i]);
        if (TMove::MayReach(p, f.Level, f.Col, f.Row, k)) near[nearCount++] = static_cast<int16_t>(i);
      }
    }
    bool hit = false;
    // Without codes to report the order of the questions is free: the piece
    // that refuted the last target, a checking piece most often, goes first.
    if (quiet && lastHit >= 0 && lastHitOf == k) {
      const int cell = Pieces.Cell[lastHit];
      hit = cell != source && cell != target && OpposingReaches(FigureAt(Pieces.Code[lastHit], cell), &k, 1);
    }
    // figDone is false only when Fig counts as opposing and has a new cell. Fig is then asked at
    // its scan position, just before the first near piece stored after that cell.
    bool figDone = shown < 0 || !figScanned;
    for (int j = 0; j < nearCount && !hit; ++j) {
      const int cell = Pieces.Cell[near[j]];
      if (!figDone && shown < cell) {
        figDone = true;
        if ((hit = OpposingReaches(FigureAt(Fig.Code, shown), &k, 1))) break;
      }
      // After the move the source is empty and the piece on the target is captured, so neither is
      // asked.
      if (cell == source || cell == target) continue;
      hit = OpposingReaches(FigureAt(Pieces.Code[near[j]], cell), &k, 1);
      if (hit) {
        lastHit = near[j];
        lastHitOf = k;
      }
    }
    // Fig's new cell comes after every near piece.
    if (!hit && !figDone) hit = OpposingReaches(FigureAt(Fig.Code, shown), &k, 1);
    Testing = false;
    if (!hit) {
      if (Mark) SetMark(t.Level, t.Col, t.Row, cmTarget);
      result = true;
      if (!Mark && quiet) {
        TestTarget = Moves[Moves.Count() - 1];  // as if every target had been tried
        break;
      }
    }
  }
  return result;
}

// Only colours whose state lies between psBothCastlings and psNoCastling are evaluated.
// ActiveColor is set first because FilterLegal takes the king from it.
void TGame::EvaluatePlayers() {
  for (int ci = 0; ci < 4; ++ci) {
    if (State[ci] < psBothCastlings || State[ci] > psNoCastling) continue;
    ActiveColor = ci + 2;
    Check[ci] = false;
    // The king code is the colour index times 7 plus 1; for index 1 that is 8.
    State[ci] = EvaluatePlayer(State[ci], ci * 7 + 1);
  }
}

// One pass over the pieces answers two questions: does an opposing non-Vexar piece reach the king,
// and does any piece of the colour have a legal move. In check with a move, the colour stays in
// play with Check set, unless another colour's freeze flag lies on the king's cell. In check
// without a move, or with a frozen king, the colour is mated. No move without check is stalemate.
// Mated and stalemated colours lose all their pieces.
TPlayerState TGame::EvaluatePlayer(TPlayerState PlayerState, int32_t KingCode) {
  const int ci = KingCode / 7;
  const TColorNumber color = ci + 2;
  TCoord k{-1, -1, -1};
  FindPiece(KingCode, k);
  // A king taken is a lost game: the colour is out as if mated.
  if (k.Level < 0) {
    RemovePlayerPieces(KingCode);
    return psMated;
  }
  bool inCheck = false;
  bool noMove = true;
  TPieceList pieces;
  CollectPieces(pieces);
  TFigCoord targets;
  for (int i = 0; i < pieces.Count; ++i) {
    const TPieceCode p = pieces.Code[i];
    const TFigure f = FigureAt(p, pieces.Cell[i]);
    // Every opposing piece is examined, with Fig as it stands at that moment;
    // once the check is known only the codes to report still matter.
    if (!IsVexar(p) && !IsOfColor(color, p) && (!inCheck || IsBadCode(p)))
      if (OpposingReaches(f, &k, 1)) inCheck = true;
    // Vexar pieces count whatever moves the colour has left.
    if (noMove && IsOfColor(color, p)) {
      Fig = f;
      GetPieceMoves(Fig, targets);
      // The search stops at the first piece of the colour that has a legal move.
      if (FilterLegal(pieces, targets, false)) noMove = false;
    }
  }
  if (inCheck) {
    if (!noMove) {
      Check[ci] = true;
      if (!IsKingFrozen(KingCode, k)) return PlayerState;
    }
    RemovePlayerPieces(KingCode);
    return psMated;
  }
  if (noMove) {
    RemovePlayerPieces(KingCode);
    return psStalemated;
  }
  return PlayerState;
}

// True when any other colour's freeze flag is set on the king's cell; a code that is not a king
// gives false.
bool TGame::IsKingFrozen(int32_t KingCode, const TCoord& KingCell) const {
  const int ci = KingIndex(KingCode);
  if (ci < 0) return false;
  for (int other = 0; other < 4; ++other)
    if (other != ci && IsFrozenBy(other, KingCell.Level, KingCell.Col, KingCell.Row)) return true;
  return false;
}

void TGame::RemovePlayerPieces(int32_t KingCode) {
  // Removes the codes from KingCode - 1 to KingCode + 5, the colour's seven codes; for king code 8
  // that is 7 to 13.
  if (KingIndex(KingCode) < 0) return;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = Board[l][c][r].Piece;
        if (p >= KingCode - 1 && p <= KingCode + 5) SetPiece(l, c, r, pcEmpty);
      }
}

namespace {
// Home level and back row of each colour's king, by colour index.
constexpr int32_t HomeLevel[4] = {0, 0, 8, 8};
constexpr int32_t BackRow[4] = {8, 0, 8, 0};
}  // namespace

// Marks a rook's cell as a castling target. The piece here must be a king on its colour's home
// level, with a castling right left and no check from the last evaluation. The rook at column 0
// needs columns 1 to 3 empty, and the rook at column 8 needs columns 6 and 7 empty;
// CheckCastlingPath then decides.
void TGame::AddCastlingMoves(int32_t Level, int32_t Col, int32_t Row) {
  const int ci = KingIndex(GetPiece(Level, Col, Row));
  if (ci < 0 || Level != HomeLevel[ci] || State[ci] == psNoCastling || Check[ci]) return;
  const int32_t row = BackRow[ci];
  const TPieceCode rook = ci * 7 + pkRook;
  auto empty = [&](int32_t c) { return GetPiece(Level, c, row) == pcEmpty; };
  if (State[ci] != psRightCastlingOnly && GetPiece(Level, 0, row) == rook && empty(1) && empty(2) && empty(3))
    CheckCastlingPath(Level, 0, row, true);
  if (State[ci] != psLeftCastlingOnly && GetPiece(Level, 8, row) == rook && empty(6) && empty(7))
    CheckCastlingPath(Level, 8, row, false);
}

// The path is the cells next to the rook: columns 1, 2 and 3 from column 0, or columns 7 and 6
// from column 8. Any opposing non-Vexar piece reaching one of them blocks the castling; otherwise
// the rook's cell gets cmTarget.
void TGame::CheckCastlingPath(int32_t Level, int32_t RookCol, int32_t Row, bool Left) {
  TCoord path[3];
  const int n = Left ? 3 : 2;
  for (int d = 1; d <= n; ++d) path[d - 1] = TCoord{Level, Left ? RookCol + d : RookCol - d, Row};
  TPieceList pieces;
  CollectPieces(pieces);
  for (int i = 0; i < pieces.Count; ++i) {
    const TPieceCode p = pieces.Code[i];
    if (IsVexar(p) || IsOfColor(ActiveColor, p)) continue;
    if (OpposingReaches(FigureAt(p, pieces.Cell[i]), path, n)) return;
  }
  SetMark(Level, RookCol, Row, cmTarget);
}

// Updates the rights after Fig's move. A king move drops all castling for Status, the moving
// colour number 2 to 5. A rook moving from column 0 or 8 of its home level drops that side for the
// rook's own colour: psBothCastlings becomes psRightCastlingOnly when the column-0 rook moves. A
// later move of the column-8 rook then gives psNoCastling.
void TGame::UpdateCastlingRights() {
  const TPieceCode p = Fig.Code;
  if (KingIndex(p) >= 0) {
    if (Status >= cnWhite && Status <= cnBrown) State[Status - 2] = psNoCastling;
    return;
  }
  // Rook codes are the colour index times 7 plus 3: the first two colours' rooks count on level 0,
  // the other two's on level 8.
  const bool rookLeftHome = ((p == 3 || p == 10) && Fig.Level == 0) || ((p == 17 || p == 24) && Fig.Level == 8);
  if (!rookLeftHome) return;
  TPlayerState& s = State[p / 7];
  if (s == psNoCastling) return;
  if ((Fig.Col == 8 && s == psRightCastlingOnly) || (Fig.Col == 0 && s == psLeftCastlingOnly))
    s = psNoCastling;
  else if (Fig.Col == 0)
    s = psRightCastlingOnly;
  else if (Fig.Col == 8)
    s = psLeftCastlingOnly;
}

// Records a pawn's two-row advance from its start row on levels 0, 1, 7 and 8: row 7 to 5 for
// white and yellow, 1 to 3 for black and brown. The value is the column, plus 9 on level 0 for
// white and black, or on level 7 for yellow and brown. A white pawn from level 0, column 3 gives
// 12; from level 1 it gives 3.
void TGame::UpdateEnPassant(int32_t TargetRow, bool KeepOthers) {
  const TPieceCode p = Fig.Code;
  const bool pawn = p == pcWhitePawn || p == pcBlackPawn || p == pcYellowPawn || p == pcBrownPawn;
  if (pawn && (Fig.Level <= 1 || Fig.Level >= 7)) {
    switch (ActiveColor) {
      case cnWhite:
        if (Fig.Row == 7 && TargetRow == 5) Pawn[ciWhite] = Fig.Col + (Fig.Level == 0 ? 9 : 0);
        break;
      case cnBlack:
        if (Fig.Row == 1 && TargetRow == 3) Pawn[ciBlack] = Fig.Col + (Fig.Level == 0 ? 9 : 0);
        break;
      case cnYellow:
        if (Fig.Row == 7 && TargetRow == 5) Pawn[ciYellow] = Fig.Col + (Fig.Level == 7 ? 9 : 0);
        break;
      case cnBrown:
        if (Fig.Row == 1 && TargetRow == 3) Pawn[ciBrown] = Fig.Col + (Fig.Level == 7 ? 9 : 0);
        break;
    }
  }
  // KeepOthers leaves every other record untouched.
  if (KeepOthers) return;
  // The paired opponent's chance lasts one move of its own.
  switch (Status) {
    case cnWhite: Pawn[ciBlack] = -1; break;
    case cnBlack: Pawn[ciWhite] = -1; break;
    case cnYellow: Pawn[ciBrown] = -1; break;
    case cnBrown: Pawn[ciYellow] = -1; break;
  }
}

// White promotes on row 0 of level 0 or anywhere on level 8, and black on row 8 of level 0 or
// anywhere on level 8. Yellow and brown mirror this with levels 8 and 0 swapped. The promotion
// itself is left to the UI's ExecuteTransform; without a UI nothing happens.
void TGame::CheckPromotion(int32_t Level, int32_t Col, int32_t Row) {
  const TPieceCode p = Fig.Code;
  if (p != pcWhitePawn && p != pcBlackPawn && p != pcYellowPawn && p != pcBrownPawn) return;
  bool promoted = false;
  switch (Status) {
    case cnWhite: promoted = (Level == 0 && Row == 0) || Level == 8; break;
    case cnBlack: promoted = (Level == 0 && Row == 8) || Level == 8; break;
    case cnYellow: promoted = (Level == 8 && Row == 0) || Level == 0; break;
    case cnBrown: promoted = (Level == 8 && Row == 8) || Level == 0; break;
  }
  if (promoted && Ui)
    Ui->ExecuteTransform(static_cast<uint8_t>(Level), static_cast<uint8_t>(Col), static_cast<uint8_t>(Row));
}
