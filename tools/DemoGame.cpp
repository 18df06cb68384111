#include "DemoGame.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "UnitGame.h"

namespace {

constexpr int MaxRows = 300;
constexpr int MinRows = 60;
constexpr int MaxAttempts = 64;

// A promoted pawn becomes a queen of its colour.
class TQueenPromotion : public TGameUi {
 public:
  explicit TQueenPromotion(TGame& Game) : FGame(Game) {}
  void ShowPieceCodeError(const char*) override {}
  void ExecuteTransform(uint8_t Level, uint8_t Col, uint8_t Row) override {
    const TPieceCode queen = FGame.Fig.Code / 7 * 7 + pkQueen;
    FGame.SetPiece(Level, Col, Row, queen);
    FGame.MoveText += std::string(" ") + PieceCodes[queen];
  }

 private:
  TGame& FGame;
};

// The game object cannot be copied as a whole; a trial move works on a
// scratch object that takes over the position and the options.
void CopyGame(const TGame& From, TGame& To) {
  To.Mode = From.Mode;
  To.MyColor = From.MyColor;
  To.Fig = From.Fig;
  To.ActiveColor = From.ActiveColor;
  To.Testing = false;
  To.LastMover = From.LastMover;
  To.MoveText = From.MoveText;
  To.OptShowVexarMoves = From.OptShowVexarMoves;
  To.OptFreeze = From.OptFreeze;
  To.OptCooperative = From.OptCooperative;
  To.Status = From.Status;
  std::copy(std::begin(From.State), std::end(From.State), std::begin(To.State));
  std::copy(std::begin(From.VexarMovesLeft), std::end(From.VexarMovesLeft), std::begin(To.VexarMovesLeft));
  std::copy(std::begin(From.Check), std::end(From.Check), std::begin(To.Check));
  std::copy(std::begin(From.Pawn), std::end(From.Pawn), std::begin(To.Pawn));
  To.Draw = From.Draw;
  To.VexarMovesPerPlayer = From.VexarMovesPerPlayer;
  To.FirstMove = From.FirstMove;
  std::copy(&From.Board[0][0][0], &From.Board[0][0][0] + 729, &To.Board[0][0][0]);
}

bool InPlay(TPlayerState s) { return s >= psBothCastlings && s <= psNoCastling; }

std::string CellText(int Level, int Col, int Row) {
  return std::string(LevelNames[Level]) + ":" + ColumnLetters[Col] + std::to_string(9 - Row);
}

// The turn passes to the next colour, in the order white, black, yellow,
// brown, whose state is 2..6.
void NextTurn(TGame& g) {
  g.ClearMarks();
  g.ComputeFreeze();
  if (g.Status == gsOver) return;
  auto takesTurns = [&](int i) { return g.State[i] >= psBothCastlings && g.State[i] <= psStalemated; };
  if (g.OptCooperative && ((!takesTurns(ciWhite) && !takesTurns(ciYellow)) || (!takesTurns(ciBlack) && !takesTurns(ciBrown)))) {
    g.Status = gsOver;
    return;
  }
  if (g.Status < cnWhite || g.Status > cnBrown) return;
  for (int step = 1; step < 4; ++step) {
    const int candidate = (g.Status - cnWhite + step) % 4;
    if (takesTurns(candidate)) {
      g.Status = candidate + cnWhite;
      return;
    }
  }
  g.Status = gsOver;
}

// The evaluation after a move: check, mate and stalemate, the end of the
// game and the turn.
void AfterMove(TGame& g) {
  g.EvaluatePlayers();
  int inPlay = 0;
  bool stalemate = false, agreed = true;
  for (int i = 0; i < 4; ++i) {
    inPlay += InPlay(g.State[i]);
    stalemate |= g.State[i] == psStalemated;
    const TPlayerState s = g.State[i];
    agreed &= (g.Draw & DrawBits[i]) != 0 || s == psAbsent || s == psStalemated || s == psMated || s == psResigned;
  }
  if (agreed || (stalemate && inPlay == 2)) {
    for (auto& s : g.State)
      if (InPlay(s)) s = psDraw;
    g.Status = gsOver;
    g.ClearMarks();
    g.ComputeFreeze();
    return;
  }
  if (inPlay == 1) g.Status = gsOver;
  NextTurn(g);
  if (g.Status == gsOver)
    for (int i = 0; i < 4; ++i)
      if (InPlay(g.State[i])) {
        g.State[i] = psWinner;
        if (g.OptCooperative) g.State[i ^ 2] = psWinner;
        break;
      }
}

struct TCandidate {
  TFigure Fig;
  TCoord Target;
};

// The move of the selected piece Fig to T, as the move input makes it.
void MakeMove(TGame& g, const TCandidate& m) {
  const TFigure fig = m.Fig;
  const TCoord t = m.Target;
  g.Fig = fig;
  g.ActiveColor = g.Status;
  g.LastMover = g.Status;
  g.MoveText = std::string(PieceCodes[fig.Code]) + " " + CellText(fig.Level, fig.Col, fig.Row);

  g.UpdateEnPassant(t.Row, true);
  TPieceCode captured = g.GetPiece(t.Level, t.Col, t.Row);
  g.MoveText += " - " + CellText(t.Level, t.Col, t.Row);
  const int kind = fig.Code % 7;
  if (kind == pkKing && captured == fig.Code + 2) {
    const bool left = t.Col == 0;
    g.SetPiece(t.Level, left ? 2 : 7, t.Row, fig.Code);
    g.SetPiece(t.Level, left ? 3 : 6, t.Row, captured);
    g.SetPiece(t.Level, t.Col, t.Row, pcEmpty);
    g.MoveText = (left ? "0-0-0 " : "0-0 ") + g.MoveText;
    captured = pcEmpty;
  } else {
    if (kind == pkPawn && captured == pcEmpty && t.Col != fig.Col) {
      const bool up = fig.Code == 6 || fig.Code == 20;  // white and yellow pawns move towards row 0
      if ((up && fig.Row == 3) || (!up && fig.Row == 5)) {
        const TPieceCode passed = g.GetPiece(t.Level, t.Col, fig.Row);
        if ((up && (passed == 13 || passed == 27)) || (!up && (passed == 6 || passed == 20))) {
          g.SetPiece(t.Level, t.Col, fig.Row, pcEmpty);
          g.MoveText = "x " + g.MoveText;
        }
      }
    }
    if (TGame::IsVexar(captured))
      g.SetPiece(t.Level, t.Col, t.Row, pcEmpty);  // the Vexar goes, and the piece with it
    else
      g.SetPiece(t.Level, t.Col, t.Row, fig.Code);
    if (TGame::IsVexar(fig.Code)) --g.VexarMovesLeft[fig.Code / 7];
  }
  if (captured != pcEmpty) g.MoveText = "x " + g.MoveText;
  g.SetPiece(fig.Level, fig.Col, fig.Row, pcEmpty);
  g.CheckPromotion(t.Level, t.Col, t.Row);
  g.UpdateCastlingRights();
  g.UpdateEnPassant(t.Row, false);
  AfterMove(g);
}

// Every legal move of the colour to move, in board order.
std::vector<TCandidate> LegalMoves(TGame& g) {
  std::vector<TCandidate> list;
  const int color = g.Status;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (!TGame::IsOfColor(color, p)) continue;
        if (TGame::IsVexar(p) && g.VexarMovesLeft[p / 7] <= 0) continue;
        const TFigure fig{p, l, c, r};
        g.Fig = fig;
        g.ActiveColor = color;
        TFigCoord moves;
        g.GetPieceMoves(fig, moves);
        g.ClearMarks();
        if (g.FilterLegalMoves(moves, true))
          for (const TCoord& t : moves)
            if (g.GetMark(t.Level, t.Col, t.Row) == cmTarget) list.push_back({fig, t});
        if (p % 7 == pkKing) {
          g.ClearMarks();
          g.AddCastlingMoves(l, c, r);
          for (int rookCol : {0, 8})
            if (g.GetMark(l, rookCol, r) == cmTarget) list.push_back({fig, TCoord{l, rookCol, r}});
        }
        g.ClearMarks();
      }
  return list;
}

int Value(TPieceCode p) {
  static constexpr int values[7] = {2, 0, 9, 5, 3, 3, 1};
  return p < 0 ? 0 : values[p % 7];
}

// Plays one game; false when it does not end within the row limit.
bool PlayOnce(unsigned Seed, std::vector<std::unique_ptr<TGame>>& Rows) {
  std::mt19937 random(Seed);
  auto game = std::make_unique<TGame>();
  TGame& g = *game;
  TQueenPromotion promotion(g);
  g.Ui = &promotion;
  g.Mode = gmNone;
  g.OptShowVexarMoves = true;
  g.OptFreeze = true;
  g.OptCooperative = false;
  g.VexarMovesPerPlayer = 7;
  g.FirstMove = cnWhite;
  g.Status = cnWhite;
  for (int i = 0; i < 4; ++i) {
    g.State[i] = i <= ciBlack ? psBothCastlings : psAbsent;
    g.VexarMovesLeft[i] = g.VexarMovesPerPlayer;
    g.Pawn[i] = -1;
  }
  g.Draw = 0;
  g.SetupStartPosition();
  g.MoveText = "START";

  auto keep = [&] {
    auto row = std::make_unique<TGame>();
    CopyGame(g, *row);
    Rows.push_back(std::move(row));
  };
  keep();

  auto trial = std::make_unique<TGame>();
  TQueenPromotion trialPromotion(*trial);
  trial->Ui = &trialPromotion;
  while (g.Status != gsOver && static_cast<int>(Rows.size()) < MaxRows) {
    const std::vector<TCandidate> moves = LegalMoves(g);
    if (moves.empty()) return false;  // the evaluation would have ended the game
    const int mover = g.Status - cnWhite;
    size_t best = 0;
    long bestScore = -1000000;
    for (size_t i = 0; i < moves.size(); ++i) {
      const TCandidate& m = moves[i];
      const TPieceCode target = g.GetPiece(m.Target.Level, m.Target.Col, m.Target.Row);
      long score = static_cast<long>(random() % 100);
      if (target >= 0 && !TGame::IsOfColor(g.Status, target)) {
        score += 1000L * Value(target);
        if (TGame::IsVexar(target)) score -= 1000L * Value(m.Fig.Code);
      }
      if (target >= 0 || m.Fig.Code % 7 != pkVexar) {
        CopyGame(g, *trial);
        MakeMove(*trial, m);
        if (trial->Status == gsOver && trial->State[mover] == psWinner) score += 1000000;
      }
      if (score > bestScore) bestScore = score, best = i;
    }
    MakeMove(g, moves[best]);
    keep();
  }
  return g.Status == gsOver && static_cast<int>(Rows.size()) >= MinRows;
}

}  // namespace

void PlayDemoGame(unsigned Seed, const std::function<void(const TGame&)>& Row) {
  std::vector<std::unique_ptr<TGame>> rows;
  for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
    rows.clear();
    if (PlayOnce(Seed + attempt, rows)) break;
    rows.clear();
  }
  for (const auto& r : rows) Row(*r);
}
