#include "UnitGame.h"

#include <charconv>
#include <memory>

namespace {
std::unique_ptr<TGame> GGame;
}

TGame::TGame() {
  ClearPieces();
  ClearMarks();
  ClearFreeze();
  Mode = gmNone;
  Status = gsNoGame;
  for (auto& s : State) s = psBothCastlings;
  MyColor = cnWhite;
}

TGame* TGame::GetGame() {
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

void TGame::SetPiece(int32_t Level, int32_t Col, int32_t Row, TPieceCode Code) {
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
  if (OnBoard(Level, Col, Row) && static_cast<unsigned>(ColorIndex) < 4)
    Board[Level][Col][Row].Frozen[ColorIndex] = Value ? 1 : 0;
}

void TGame::FindPiece(TPieceCode Code, TCoord& Coord) const {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (GetPiece(l, c, r) == Code) {
          Coord = TCoord{l, c, r};
          return;
        }
}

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
    const int base = ci * 7;
    auto pawnRow = [&](int level, int row) {
      for (int c = 0; c < 9; ++c) SetPiece(level, c, row, base + (c == 4 ? pkVexar : pkPawn));
    };
    for (int c = 0; c < 9; ++c) SetPiece(h.BackLevel, c, h.BackRow, base + BackRow[c]);
    pawnRow(h.PawnLevel, h.PawnRow);
    pawnRow(h.OtherLevel, h.OtherRows[0]);
    pawnRow(h.OtherLevel, h.OtherRows[1]);
  }
  ComputeFreeze();
}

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

void TGame::DecodeLevel(int32_t Level, std::string_view Text) {
  if (static_cast<uint32_t>(Level) > 8) return;
  int k = 0;
  size_t pos = 0;
  while (pos <= Text.size() && k < 81) {
    size_t bar = Text.find('|', pos);
    if (bar == std::string_view::npos) bar = Text.size();
    std::string_view item = Text.substr(pos, bar - pos);
    pos = bar + 1;
    while (!item.empty() && static_cast<unsigned char>(item.front()) <= ' ') item.remove_prefix(1);
    if (item.empty()) {
      if (bar == Text.size()) break;
      continue;
    }
    int32_t value = 0;
    std::string_view digits = item;
    if (digits.front() == '+') digits.remove_prefix(1);  // a sign the conversion accepts
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size())
      throw EConvertError("'" + std::string(item) + "' is not a valid integer value");
    Board[Level][k % 9][k / 9].Piece = value;
    ++k;
  }
}

bool TGame::CanFreeze(int VexarColorIndex, int32_t Level, int32_t Col, int32_t Row) const {
  auto home = [](int32_t v) { return v <= 1 || v >= 7; };
  if (home(Level) && home(Row)) return false;
  if (OptCooperative) {
    const int partner = VexarColorIndex ^ 2;  // white with yellow, black with brown
    if (IsOfColor(partner + 2, GetPiece(Level, Col, Row))) return false;
  }
  return true;
}

void TGame::ComputeFreeze() {
  ClearFreeze();
  for (int L = 0; L < 9; ++L)
    for (int C = 0; C < 9; ++C)
      for (int R = 0; R < 9; ++R) {
        const TPieceCode p = GetPiece(L, C, R);
        if (!IsVexar(p)) continue;
        const int x = p / 7;
        auto consider = [&](int32_t l, int32_t c, int32_t r) {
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
