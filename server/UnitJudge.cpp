#include "UnitJudge.h"

#include <memory>

#include "UnitGame.h"
#include "UnitPlay.h"

namespace {

// The board of a position, [level][col][row].
using TPieces = TPieceCode[9][9][9];

bool Load(TGame& G, TGameParams Params, const TPositionRecord& P) {
  G.Mode = gmServer;
  G.OptShowVexarMoves = (Params & gpShowVexarMoves) != 0;
  G.OptFreeze = (Params & gpFreeze) != 0;
  G.OptCooperative = (Params & gpCooperative) != 0;
  G.ClearPieces();
  G.ClearMarks();
  try {
    ApplyPosition(G, P);
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

bool SameBoard(const TGame& G, const TPieces& Sent) {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (G.Board[l][c][r].Piece != Sent[l][c][r]) return false;
  return true;
}

// The evaluation takes off the pieces of a colour it finds stalemated or
// mated; when that ends a game of partners, such a colour may show its
// partner's win instead.
bool TakenOff(TGameParams Params, const TPositionRecord& P, int Color) {
  const TPlayerState s = P.State[Color];
  return s == psStalemated || s == psMated || (s == psWinner && (Params & gpCooperative) && P.Status == gsOver);
}

// Before the evaluation: the board of a trial may differ from the sent one
// only where the evaluation takes off the pieces of a colour that the sent
// position shows taken off. Spares a full evaluation per candidate.
bool MayBecome(TGameParams Params, const TGame& G, const TPieces& Sent, const TPositionRecord& P) {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = G.Board[l][c][r].Piece;
        if (p == Sent[l][c][r]) continue;
        if (Sent[l][c][r] != pcEmpty || p < 0 || p > 27 || !TakenOff(Params, P, p / 7)) return false;
      }
  return true;
}

// A send that shows the mover's pieces taken off is weighed against every
// move to an empty cell, and most of those leave the mover in play. The
// evaluation judges the colours in turn and those after the mover cannot
// change the mover's state, so the colours up to the mover, judged on a copy,
// tell whether the trial's evaluation takes the mover off and with which
// state; only a partner's win may be written over that state later.
bool MoverMayBecome(const TGame& Trial, TGame& Probe, int Mover, TPlayerState Shown) {
  Play::CopyGame(Trial, Probe);
  for (int c = Mover + 1; c < 4; ++c) Probe.State[c] = psAbsent;
  Probe.EvaluatePlayers();
  const TPlayerState s = Probe.State[Mover];
  return (s == psStalemated || s == psMated) && (Shown == s || Shown == psWinner);
}

}  // namespace

TJudgement JudgeSend(TGameParams Params, const TPositionRecord& Stored, const TPositionRecord& Sent) {
  TJudgement verdict;
  if (Stored.Status < cnWhite || Stored.Status > cnBrown) return verdict;
  const int mover = Stored.Status - cnWhite;

  // The stored position as the mover's program shows it: loaded and judged
  // without passing the turn.
  auto base = std::make_unique<TGame>();
  if (!Load(*base, Params, Stored)) return verdict;
  Play::AfterMove(*base, false);
  if (base->Status != Stored.Status) return verdict;

  auto sent = std::make_unique<TGame>();
  if (!Load(*sent, Params, Sent)) return verdict;
  TPieces target;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) target[l][c][r] = sent->Board[l][c][r].Piece;

  auto trial = std::make_unique<TGame>();
  auto result = [&](TAction Action) {
    if (!SameFields(*trial, Sent) || !SameBoard(*trial, target)) return false;
    verdict.Action = Action;
    verdict.MoveText = Action == TAction::DrawAgreed ? std::string() : trial->MoveText;
    return true;
  };

  // A draw offer is made before the action it travels with; alone it counts
  // only when it completes the draw.
  const int32_t bit = DrawBits[mover];
  if ((Sent.Draw & bit) && !(base->Draw & bit)) {
    Play::OfferDraw(*base);
    Play::CopyGame(*base, *trial);
    if (!Play::AfterMove(*trial, false)) return result(TAction::DrawAgreed) ? verdict : TJudgement{};
    Play::AfterMove(*base, false);
  }

  // A resigned colour shows 9, or 10 when its partner wins by it.
  if (Sent.State[mover] == psResigned || Sent.State[mover] == psWinner) {
    Play::CopyGame(*base, *trial);
    Play::Resign(*trial);
    Play::AfterMove(*trial, true);
    if (result(TAction::Resignation)) return verdict;
  }

  // A move empties its source, so only pieces of the mover on changed cells
  // are tried. It leaves a piece of the mover on its target, or empties it
  // when it takes a Vexar there: the target changes, unless the evaluation
  // then takes the mover's own pieces off (the sent board shows none) and an
  // empty target is empty again.
  bool moverTakenOff = TakenOff(Params, Sent, mover);
  for (int l = 0; l < 9 && moverTakenOff; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (TGame::IsOfColor(Stored.Status, target[l][c][r])) moverTakenOff = false;
  Play::TCellSet changed, targetCells;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode before = base->Board[l][c][r].Piece, after = target[l][c][r];
        if (before != after) changed.Add(l, c, r);
        if (before != after || (moverTakenOff && before == pcEmpty && after == pcEmpty)) targetCells.Add(l, c, r);
      }
  auto probe = moverTakenOff ? std::make_unique<TGame>() : nullptr;

  TFigCoord targets;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = base->Board[l][c][r].Piece;
        if (!changed.Has(l, c, r) || !TGame::IsOfColor(Stored.Status, p) || !Play::IsSelectable(*base, l, c, r))
          continue;
        Play::CopyGame(*base, *trial);
        trial->ActiveColor = Stored.Status;
        if (Play::SelectPiece(*trial, l, c, r, &targetCells) != Play::TSelection::Selected) continue;
        targets.Clear();
        for (int tl = 0; tl < 9; ++tl)
          for (int tc = 0; tc < 9; ++tc)
            for (int tr = 0; tr < 9; ++tr)
              if (trial->GetMark(tl, tc, tr) == cmTarget) targets.Add(tl, tc, tr);
        const TFigure fig = trial->Fig;
        const std::string selectedText = trial->MoveText;
        for (const TCoord& t : targets) {
          std::string lastText;
          // A pawn may become any of the five kinds the dialog offers.
          for (TPieceKind kind = pkQueen; kind <= pkPawn; ++kind) {
            Play::CopyGame(*base, *trial);
            trial->ActiveColor = Stored.Status;
            trial->Fig = fig;
            trial->LastMover = Stored.Status;
            trial->MoveText = selectedText;
            Play::MakeMove(*trial, t.Level, t.Col, t.Row, kind);
            if (trial->MoveText == lastText) break;  // no promotion: every kind gives the same
            lastText = trial->MoveText;
            if (!MayBecome(Params, *trial, target, Sent)) continue;
            if (probe && !MoverMayBecome(*trial, *probe, mover, Sent.State[mover])) continue;
            Play::AfterMove(*trial, true);
            if (result(TAction::Move)) return verdict;
          }
        }
      }
  return verdict;
}
