/*
 * Plays a seeded self-play game and hands its positions out one by one. LegalMoves lists every
 * move by selecting each piece of the colour to move and reading the target marks the play rules
 * set. PlayOnce scores each move greedily: captured material, a penalty for losing the capturer, a
 * large bonus for a winning move, and a little seeded noise. It keeps a copy of the position after
 * every move. PlayDemoGame tries successive seeds until one game ends within the row limits, then
 * replays the stored copies to the caller.
 */
#include "DemoGame.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "UnitGame.h"
#include "UnitPlay.h"

namespace {

// Upper bound on stored positions, the start position included; a game still running at this count
// is rejected.
constexpr int MaxRows = 300;
// A finished game with fewer stored positions than this is rejected as too short.
constexpr int MinRows = 60;
// Seeds Seed, Seed + 1, … Seed + 63 are tried; if none succeeds, no position is handed out at all.
constexpr int MaxAttempts = 64;

// A move as the piece code and square it starts from, plus the square it goes to.
struct TCandidate {
  TFigure Fig;
  TCoord Target;
};

// Every move a player of the colour to move could make, in board order: the
// pieces the board lets them select and the targets marked for them.
std::vector<TCandidate> LegalMoves(TGame& g) {
  std::vector<TCandidate> list;
  // While the game runs, Status holds the colour number of the player to move.
  const int color = g.Status;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (!TGame::IsOfColor(color, p) || !Play::IsSelectable(g, l, c, r)) continue;
        // Each piece is selected afresh under the mover's colour with no marks left over, so
        // targets of the previous piece never count for this one.
        g.ActiveColor = color;
        g.ClearMarks();
        if (Play::SelectPiece(g, l, c, r) == Play::TSelection::Selected)
          for (int tl = 0; tl < 9; ++tl)
            for (int tc = 0; tc < 9; ++tc)
              for (int tr = 0; tr < 9; ++tr)
                if (g.GetMark(tl, tc, tr) == cmTarget) list.push_back({TFigure{p, l, c, r}, TCoord{tl, tc, tr}});
        // Leaves the board unmarked, so the caller sees no trace of the enumeration.
        g.ClearMarks();
      }
  return list;
}

// A promoted pawn becomes a queen.
void MakeMove(TGame& g, const TCandidate& m) {
  // The start square comes from the figure; pkQueen is the piece chosen for a promotion.
  Play::PlayMove(g, TCoord{m.Fig.Level, m.Fig.Col, m.Fig.Row}, m.Target, pkQueen);
}

int Value(TPieceCode p) {
  // Indexed by kind, p % 7. An empty cell (negative code) is worth 0.
  static constexpr int values[7] = {2, 0, 9, 5, 3, 3, 1};
  return p < 0 ? 0 : values[p % 7];
}

// Plays one game; false when it does not end within the row limit.
bool PlayOnce(unsigned Seed, std::vector<std::unique_ptr<TGame>>& Rows) {
  // Only this generator supplies randomness, so the same seed always gives the same game.
  std::mt19937 random(Seed);
  auto game = std::make_unique<TGame>();
  TGame& g = *game;
  g.Mode = gmNone;
  g.OptShowVexarMoves = true;
  g.OptFreeze = true;
  g.OptCooperative = false;
  g.VexarMovesPerPlayer = 7;
  g.FirstMove = cnWhite;
  g.Status = cnWhite;
  for (int i = 0; i < 4; ++i) {
    // Only the colour indices up to ciBlack take part, each starting with both castlings; the
    // others start absent.
    g.State[i] = i <= ciBlack ? psBothCastlings : psAbsent;
    g.VexarMovesLeft[i] = g.VexarMovesPerPlayer;
    g.Pawn[i] = -1;
  }
  g.Draw = 0;
  g.SetupStartPosition();
  g.MoveText = cap_start;

  // Each stored row is a separate copy, so later moves on g leave earlier rows unchanged.
  auto keep = [&] {
    auto row = std::make_unique<TGame>();
    Play::CopyGame(g, *row);
    Rows.push_back(std::move(row));
  };
  keep();

  // One scratch game, overwritten for every candidate that is tried out.
  auto trial = std::make_unique<TGame>();
  while (g.Status != gsOver && static_cast<int>(Rows.size()) < MaxRows) {
    const std::vector<TCandidate> moves = LegalMoves(g);
    if (moves.empty()) return false;  // the evaluation would have ended the game
    // Index of the mover in State, from its colour number.
    const int mover = g.Status - cnWhite;
    size_t best = 0;
    long bestScore = -1000000;
    for (size_t i = 0; i < moves.size(); ++i) {
      const TCandidate& m = moves[i];
      const TPieceCode target = g.GetPiece(m.Target.Level, m.Target.Col, m.Target.Row);
      // Noise of 0..99 only breaks ties between moves of equal material, because every material
      // step is 1000.
      long score = static_cast<long>(random() % 100);
      if (target >= 0 && !TGame::IsOfColor(g.Status, target)) {
        score += 1000L * Value(target);
        // The piece that takes a Vexar leaves the board with it. A pawn taking a Vexar scores 2000
        // − 1000 = +1000; a queen scores 2000 − 9000 = −7000.
        if (TGame::IsVexar(target)) score -= 1000L * Value(m.Fig.Code);
      }
      // Quiet Vexar moves skip the trial; every capture and every move of another piece is played
      // on the copy to see whether it wins at once.
      if (target >= 0 || m.Fig.Code % 7 != pkVexar) {
        Play::CopyGame(g, *trial);
        MakeMove(*trial, m);
        // The win bonus is larger than any material sum, so a winning move is always chosen.
        if (trial->Status == gsOver && trial->State[mover] == psWinner) score += 1000000;
      }
      // The comparison is strict, so among equal scores the earliest move in board order wins.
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
    // Rows is cleared before each attempt and again after a failure, so after the loop it holds
    // either one accepted game or nothing.
    if (PlayOnce(Seed + attempt, rows)) break;
    rows.clear();
  }
  for (const auto& r : rows) Row(*r);
}
