// Seeded random games played as the players' programs play them: each program
// loads the stored row as a poll leaves it, makes one action through the move
// operations and sends the position. The judge must take every row as the
// action that made it, with the text the program wrote.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "RandomPositions.h"
#include "ServerMoves.h"
#include "UnitJudge.h"

namespace {

using randompos::Pick;

struct Outcomes {
  int resignations = 0, drawsAgreed = 0, othersTakenOff = 0, finished = 0;
};

bool TakenOff(TPlayerState s) { return s == psStalemated || s == psMated; }

// The first row of a game: the start position, a start position thinned out,
// or the kings with a few pieces scattered over the cube; two to four
// colours in play, one of them to move. Null when the evaluation already
// ends the game.
std::unique_ptr<TGame> FirstPosition(std::mt19937& rng, TGameParams params, int kind) {
  auto g = std::make_unique<TGame>();
  g->Mode = gmServer;
  g->OptShowVexarMoves = (params & gpShowVexarMoves) != 0;
  g->OptFreeze = (params & gpFreeze) != 0;
  g->OptCooperative = (params & gpCooperative) != 0;
  unsigned colors = 0;
  while (std::popcount(colors) < 2) colors = static_cast<unsigned>(Pick(rng, 16));
  for (int ci = 0; ci < 4; ++ci) {
    g->State[ci] = colors >> ci & 1 ? psBothCastlings : psAbsent;
    g->VexarMovesLeft[ci] = kind == 0 ? 5 : Pick(rng, 3);
    g->Pawn[ci] = -1;
  }
  g->Status = cnWhite;
  if (kind == 2) {
    g->ClearPieces();
    for (int ci = 0; ci < 4; ++ci)
      if (colors >> ci & 1) randompos::Put(*g, rng, ci * 7 + pkKing);
    randompos::Scatter(*g, rng, 1 + Pick(rng, 20), colors, false);
    for (int ci = 0; ci < 4; ++ci)
      if (colors >> ci & 1) g->State[ci] = psBothCastlings + Pick(rng, 4);
  } else {
    g->SetupStartPosition();
    if (kind == 1) randompos::ThinOut(*g, rng, 3 + Pick(rng, 25));
  }
  do g->Status = cnWhite + Pick(rng, 4);
  while (!(colors >> (g->Status - cnWhite) & 1));
  // The colours the evaluation finds out are taken off before the game starts.
  Play::AfterMove(*g, false);
  if (g->Status < cnWhite || g->Status > cnBrown) return nullptr;
  if (!Play::TakesTurns(g->State[g->Status - cnWhite])) Play::AfterMove(*g, true);
  if (g->Status < cnWhite || g->Status > cnBrown) return nullptr;
  return g;
}

// Every move the player to move can make: a selectable piece of its colour
// and a cell marked as its target.
std::vector<std::pair<TCoord, TCoord>> LegalMoves(const TGame& g) {
  std::vector<std::pair<TCoord, TCoord>> moves;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (TGame::IsOfColor(g.Status, g.GetPiece(l, c, r)) && Play::IsSelectable(g, l, c, r))
          for (const TCoord& to : TargetsOf(g, {l, c, r})) moves.push_back({{l, c, r}, to});
  return moves;
}

// One action of the player to move, as its program makes it: now and then a
// draw offer before it, now and then a resignation, otherwise a random legal
// move (a capture in half the turns that have one), resigning when there is
// none.
TAction Act(TGame& g, std::mt19937& rng) {
  const int mover = g.Status - cnWhite;
  if (Pick(rng, 100) == 0 && !(g.Draw & DrawBits[mover])) {
    Play::OfferDraw(g);
    if (!Play::AfterMove(g, false)) return TAction::DrawAgreed;
  }
  const std::vector<std::pair<TCoord, TCoord>> moves = Pick(rng, 200) == 0 ? decltype(moves){} : LegalMoves(g);
  if (moves.empty()) {
    ResignAndPass(g);
    return TAction::Resignation;
  }
  std::vector<std::pair<TCoord, TCoord>> captures;
  for (const auto& m : moves)
    if (g.GetPiece(m.second.Level, m.second.Col, m.second.Row) != pcEmpty) captures.push_back(m);
  const auto& from = captures.empty() || Pick(rng, 2) ? moves : captures;
  const auto& [source, target] = from[static_cast<size_t>(Pick(rng, static_cast<int>(from.size())))];
  const bool moved = Play::PlayMove(g, source, target, pkQueen + Pick(rng, 5));
  EXPECT_TRUE(moved);
  return TAction::Move;
}

std::string Show(const TPositionRecord& p) {
  std::string s = "status " + std::to_string(p.Status) + ", states";
  for (int ci = 0; ci < 4; ++ci) s += " " + std::to_string(p.State[ci]);
  s += ", draw " + std::to_string(p.Draw) + "\n";
  for (int l = 0; l < 9; ++l) s += std::string(LevelNames[l]) + ": " + p.Level[l] + "\n";
  return s;
}

// Plays one game to its end or to the ply limit, judging every row.
void PlayGame(uint32_t seed, TGameParams params, int kind, int plies, Outcomes& seen) {
  SCOPED_TRACE("seed " + std::to_string(seed) + ", params " + std::to_string(params));
  std::mt19937 rng(seed);
  const auto first = FirstPosition(rng, params, kind);
  if (!first) return;
  TServerPosition row;
  static_cast<TPositionRecord&>(row) = PositionOf(*first);
  for (int ply = 0; ply < plies; ++ply) {
    auto g = std::make_unique<TGame>();
    LoadPolled(*g, 1, row, params, cnWhite);
    // The judge weighs the send against the row as the mover's program shows
    // it, which must still be the mover's turn.
    ASSERT_EQ(g->Status, row.Status) << "ply " << ply << "\n" << Show(row);
    const TPositionRecord before = row;
    const int mover = g->Status - cnWhite;
    const TAction action = Act(*g, rng);
    static_cast<TPositionRecord&>(row) = PositionOf(*g);
    const bool moverOff = TakenOff(row.State[mover]) && !TakenOff(before.State[mover]);
    for (int ci = 0; ci < 4; ++ci)
      seen.othersTakenOff += ci != mover && TakenOff(row.State[ci]) && !TakenOff(before.State[ci]);
    seen.resignations += action == TAction::Resignation;
    seen.drawsAgreed += action == TAction::DrawAgreed;

    const TJudgement j = JudgeSend(params, before, row);
    const auto where = [&] {
      return "ply " + std::to_string(ply) + ", " + g->MoveText + "\nstored " + Show(before) + "sent " + Show(row);
    };
    ASSERT_EQ(j.Action, action) << where();
    // Two moves after which the mover's pieces are taken off may leave the
    // same position; the judge may name either.
    if (!moverOff) {
      EXPECT_EQ(j.MoveText, action == TAction::DrawAgreed ? std::string() : g->MoveText) << where();
    }
    if (row.Status < cnWhite || row.Status > cnBrown) {
      ++seen.finished;
      return;
    }
  }
}

}  // namespace

// Shards of games, so that the test programs run side by side: the game's
// options go through freeze and "light against dark" on and off. A move after
// which the mover's own pieces are taken off is rare (about one row in
// 50,000); these seeds play two.
class JudgeGames : public testing::TestWithParam<int> {};

TEST_P(JudgeGames, EveryRowOfRandomGamesIsTaken) {
  Outcomes seen;
  for (int n = 0; n < 140; ++n) {
    const uint32_t seed = 20261212u + static_cast<uint32_t>(GetParam() * 1000 + n);
    const TGameParams params = (n & 1 ? gpFreeze : 0) | (n & 2 ? gpCooperative : 0) | (n & 4 ? gpShowVexarMoves : 0);
    // Endgames played to their end and openings of full games, each with
    // every set of options.
    const int kind = n % 3;
    PlayGame(seed, params, kind, kind == 0 ? 16 : 300, seen);
    if (HasFatalFailure()) return;
  }
  // The games reach every kind of row, or the comparison would prove little.
  EXPECT_GT(seen.resignations, 20);
  EXPECT_GT(seen.drawsAgreed, 5);
  EXPECT_GT(seen.othersTakenOff, 2);
  EXPECT_GT(seen.finished, 40);
}

INSTANTIATE_TEST_SUITE_P(Seeds, JudgeGames, testing::Range(0, 8));
