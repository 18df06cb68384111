// Codes, tables and user-visible texts shared by the whole program.
// The numbers below are stored in the local database and exchanged with the
// game server: they are part of the external formats and never renumbered.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <new>

// Marks a text for the translation tools without pulling the GUI toolkit into
// the rules; the window layer translates it under the context "unittype".
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

struct TCoord {
  int32_t Level = 0;
  int32_t Col = 0;
  int32_t Row = 0;
  friend constexpr bool operator==(const TCoord&, const TCoord&) = default;
};

// A target list: a fixed buffer, large enough for the piece with the most
// targets (a Vexar on an empty board has 216), so that generating moves never
// touches the heap. The buffer is left uninitialised: a piece object carries
// one, and zeroing it for every query would cost more than the query.
class TCoordList {
 public:
  static constexpr int Capacity = 256;

  void Clear() { FCount = 0; }
  void Add(int32_t level, int32_t col, int32_t row) {
    if (FCount < Capacity) new (FItems + FCount++ * sizeof(TCoord)) TCoord{level, col, row};
  }
  void Add(const TCoord& c) { Add(c.Level, c.Col, c.Row); }
  int Count() const { return FCount; }
  bool Empty() const { return FCount == 0; }
  const TCoord& operator[](int i) const { return begin()[i]; }
  const TCoord* begin() const { return std::launder(reinterpret_cast<const TCoord*>(FItems)); }
  const TCoord* end() const { return begin() + FCount; }
  bool Contains(const TCoord& c) const {
    for (const TCoord& t : *this)
      if (t == c) return true;
    return false;
  }
  TCoordList& operator=(const TCoordList& other) {
    if (this != &other) {
      FCount = other.FCount;
      std::memcpy(FItems, other.FItems, sizeof(TCoord) * FCount);
    }
    return *this;
  }
  TCoordList() {}
  TCoordList(const TCoordList& other) { *this = other; }

 private:
  alignas(TCoord) unsigned char FItems[Capacity * sizeof(TCoord)];
  int FCount = 0;
};

using TMoveCoord = TCoordList;  // the list kept inside a piece object
using TFigCoord = TCoordList;   // a list handed out by the piece factory

struct TFigure {
  int32_t Code = 0;
  int32_t Level = 0;
  int32_t Col = 0;
  int32_t Row = 0;
  friend constexpr bool operator==(const TFigure&, const TFigure&) = default;
};

// Indexes of the per-colour arrays.
enum : int { ciWhite = 0, ciBlack = 1, ciYellow = 2, ciBrown = 3 };

struct TCell {
  int32_t Piece = -1;   // TPieceCode
  int32_t Mark = 0;     // TCellMark
  uint8_t Frozen[4] = {0, 0, 0, 0};  // white, black, yellow, brown
};

// -1 empty, otherwise colour index * 7 + kind.
using TPieceCode = int32_t;
constexpr TPieceCode pcEmpty = -1;

using TPieceKind = int32_t;
enum : TPieceKind { pkVexar = 0, pkKing = 1, pkQueen = 2, pkRook = 3, pkBishop = 4, pkKnight = 5, pkPawn = 6 };

// Colour numbers: the game status while a colour is to move, the played colour
// and the active colour.
using TColorNumber = int32_t;
enum : TColorNumber { cnWhite = 2, cnBlack = 3, cnYellow = 4, cnBrown = 5 };

// King codes name a colour's player where a routine takes a colour.
enum : int32_t { kcWhite = 1, kcBlack = 8, kcYellow = 15, kcBrown = 22 };
// Pawn codes: white and yellow pawns run towards row 0, black and brown ones
// towards row 8.
enum : TPieceCode { pcWhitePawn = 6, pcBlackPawn = 13, pcYellowPawn = 20, pcBrownPawn = 27 };

using TGameMode = int32_t;
enum : TGameMode { gmNone = 0, gmServer = 1, gmLocal = 2 };

using TGameStatus = int32_t;
enum : TGameStatus { gsNoGame = 1, gsOver = 6 };

using TPlayerState = int32_t;
enum : TPlayerState {
  psAbsent = 1,
  psBothCastlings = 2,
  psRightCastlingOnly = 3,  // only with the rook of column i
  psLeftCastlingOnly = 4,   // only with the rook of column a
  psNoCastling = 5,
  psStalemated = 6,
  psMated = 7,
  psDraw = 8,
  psResigned = 9,
  psWinner = 10,
};

using TCellMark = int32_t;
enum : TCellMark { cmNone = 0, cmSelected = 1, cmTarget = 2 };

// Draw-offer bits, by colour index.
constexpr int32_t DrawBits[4] = {0x80, 0x40, 0x20, 0x10};

// Game options as one integer on the wire and in the database.
using TGameParams = int32_t;
enum : TGameParams { gpShowVexarMoves = 0x80, gpFreeze = 0x40, gpCooperative = 0x20 };

// Colour values are $00BBGGRR, blue in the high byte.
using TColorValue = uint32_t;

inline constexpr char ColumnLetters[9] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
inline constexpr const char* LevelNames[9] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
inline constexpr const char* PieceCodes[28] = {
    "Vw", "Kw", "Qw", "Rw", "Bw", "Nw", "Pw", "Vb", "Kb", "Qb", "Rb", "Bb", "Nb", "Pb",
    "Vy", "Ky", "Qy", "Ry", "By", "Ny", "Py", "Vr", "Kr", "Qr", "Rr", "Br", "Nr", "Pr"};
inline constexpr TColorValue LevelColors[9] = {0x464646, 0x0000FF, 0x0080FF, 0x00FFFF, 0xDCDCDC,
                                               0x008000, 0xFF0000, 0xA00000, 0x800080};
// Tones of the four colours on boards and panels, by colour index.
inline constexpr TColorValue ColorTones[4] = {0xB5B5B5, 0x333333, 0x00F0F0, 0x00008A};

namespace unittype_detail {
constexpr bool IsDark(int col, int row) {
  if (col == 4 || row == 4) return false;
  const int c = col > 4 ? col - 1 : col;
  const int r = row > 4 ? row - 1 : row;
  return (c + r) % 2 == 1;
}
constexpr std::array<std::array<bool, 9>, 9> MakeDarkSquares() {
  std::array<std::array<bool, 9>, 9> t{};
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) t[c][r] = IsDark(c, r);
  return t;
}
}  // namespace unittype_detail

// [Col][Row]: the dark cells of a level; the middle row and column never are.
inline constexpr std::array<std::array<bool, 9>, 9> DarkSquares = unittype_detail::MakeDarkSquares();

// The texts the code shows. Each is translated where it is shown, under the
// context "unittype"; every use reads the current translation.
// clang-format off
inline constexpr const char* capt_create = QT_TRANSLATE_NOOP("unittype", "Invite");
inline constexpr const char* capt_white_move = QT_TRANSLATE_NOOP("unittype", "White move");
inline constexpr const char* capt_black_move = QT_TRANSLATE_NOOP("unittype", "Black move");
inline constexpr const char* capt_yellow_move = QT_TRANSLATE_NOOP("unittype", "Yellow move");
inline constexpr const char* capt_brown_move = QT_TRANSLATE_NOOP("unittype", "Red move");
inline constexpr const char* capt_finish = QT_TRANSLATE_NOOP("unittype", "Game finish");
inline constexpr const char* capt_white_player = QT_TRANSLATE_NOOP("unittype", "White player");
inline constexpr const char* capt_black_player = QT_TRANSLATE_NOOP("unittype", "Black player");
inline constexpr const char* capt_yellow_player = QT_TRANSLATE_NOOP("unittype", "Yellow player");
inline constexpr const char* capt_brown_player = QT_TRANSLATE_NOOP("unittype", "Red player");
inline constexpr const char* capt_mate_player = QT_TRANSLATE_NOOP("unittype", "Mate");
inline constexpr const char* capt_pate_player = QT_TRANSLATE_NOOP("unittype", "Pate");
inline constexpr const char* capt_resign_player = QT_TRANSLATE_NOOP("unittype", "Resign");
inline constexpr const char* capt_win_player = QT_TRANSLATE_NOOP("unittype", "Win");
inline constexpr const char* capt_loss_player = QT_TRANSLATE_NOOP("unittype", "Loss");
inline constexpr const char* capt_draw_player = QT_TRANSLATE_NOOP("unittype", "Draw");
inline constexpr const char* capt_draw_question = QT_TRANSLATE_NOOP("unittype", "Draw?");
inline constexpr const char* capt_shah_player = QT_TRANSLATE_NOOP("unittype", "Shah!");
inline constexpr const char* capt_move_player = QT_TRANSLATE_NOOP("unittype", "Move");
inline constexpr const char* cap_main_title = QT_TRANSLATE_NOOP("unittype", "Quorvalint");
inline constexpr const char* cap_resign = QT_TRANSLATE_NOOP("unittype", "RESING");
inline constexpr const char* cap_server = QT_TRANSLATE_NOOP("unittype", "SERVER");
inline constexpr const char* cap_start = QT_TRANSLATE_NOOP("unittype", "START");
inline constexpr const char* cap_mate = QT_TRANSLATE_NOOP("unittype", "MATE");
inline constexpr const char* cap_stale = QT_TRANSLATE_NOOP("unittype", "STALE");
inline constexpr const char* cap_game_title = QT_TRANSLATE_NOOP("unittype", "Tiile: ");
inline constexpr const char* cap_parameter = QT_TRANSLATE_NOOP("unittype", "Parameter: ");
inline constexpr const char* cap_login = QT_TRANSLATE_NOOP("unittype", "Login: It's My play!");
inline constexpr const char* cap_demo = QT_TRANSLATE_NOOP("unittype", "Mode: Demo");
inline constexpr const char* cap_mode_local = QT_TRANSLATE_NOOP("unittype", "Mode: Local");
inline constexpr const char* cap_attention = QT_TRANSLATE_NOOP("unittype", "Attention!");
inline constexpr const char* cap_error = QT_TRANSLATE_NOOP("unittype", "Error!");
inline constexpr const char* cap_theme = QT_TRANSLATE_NOOP("unittype", "Theme: ");
inline constexpr const char* cap_login_conn = QT_TRANSLATE_NOOP("unittype", "Login: ");
inline constexpr const char* cap_mode_server = QT_TRANSLATE_NOOP("unittype", "Mode: Server");
inline constexpr const char* tit_queen = QT_TRANSLATE_NOOP("unittype", "Queen");
inline constexpr const char* tit_rook = QT_TRANSLATE_NOOP("unittype", "Rook");
inline constexpr const char* tit_boshop = QT_TRANSLATE_NOOP("unittype", "Bishop");
inline constexpr const char* tit_knight = QT_TRANSLATE_NOOP("unittype", "Knight");
inline constexpr const char* tit_pawn = QT_TRANSLATE_NOOP("unittype", "Pawn");
inline constexpr const char* msg_err_request = QT_TRANSLATE_NOOP("unittype", "The request failed.");
inline constexpr const char* msg_err_reply_size = QT_TRANSLATE_NOOP("unittype", "The server's reply is too large.");
inline constexpr const char* msg_no_player = QT_TRANSLATE_NOOP("unittype", "Account not found. Check your email and/or password.");
inline constexpr const char* msg_exist_player = QT_TRANSLATE_NOOP("unittype", "A player with this Email is already registered.");
inline constexpr const char* msg_bloked_player = QT_TRANSLATE_NOOP("unittype", "The player is blocked, contact your administrator.");
inline constexpr const char* msg_bloked_place = QT_TRANSLATE_NOOP("unittype", "The set is taken.");
inline constexpr const char* msg_err_main = QT_TRANSLATE_NOOP("unittype", "Request execution error.");
inline constexpr const char* msg_err_message = QT_TRANSLATE_NOOP("unittype", "Error loading messages.");
inline constexpr const char* msg_err_captcha = QT_TRANSLATE_NOOP("unittype", "Error creating captcha.");
inline constexpr const char* msg_err_transform = QT_TRANSLATE_NOOP("unittype", "Please select a piece.");
inline constexpr const char* msg_wrong_captcha = QT_TRANSLATE_NOOP("unittype", "Wrong captcha. Try again.");
inline constexpr const char* msg_replay = QT_TRANSLATE_NOOP("unittype", "Replay created, open your playlist.");
inline constexpr const char* msg_restart = QT_TRANSLATE_NOOP("unittype", "Пожалуйста, перезагрузите программу.");
inline constexpr const char* msg_demonstration = QT_TRANSLATE_NOOP("unittype", "Game demonstration");
inline constexpr const char* msg_err_saving_move = QT_TRANSLATE_NOOP("unittype", "Error saving move! Trying again?");
inline constexpr const char* msg_start_game = QT_TRANSLATE_NOOP("unittype", "Start game?");
inline constexpr const char* msg_registrarion = QT_TRANSLATE_NOOP("unittype", "Registration successfully made.");
inline constexpr const char* msg_resign_question = QT_TRANSLATE_NOOP("unittype", "Would you like to resign?");
inline constexpr const char* msg_draw_quetion = QT_TRANSLATE_NOOP("unittype", "Would you like the draw?");
inline constexpr const char* msg_new_game = QT_TRANSLATE_NOOP("unittype", "Create a new game or join to any created.");
inline constexpr const char* msg_new_game_local = QT_TRANSLATE_NOOP("unittype", "Create a new game.");
inline constexpr const char* msg_wait_move = QT_TRANSLATE_NOOP("unittype", "Wait your move.");
inline constexpr const char* msg_saved = QT_TRANSLATE_NOOP("unittype", "The game was successfully saved locally.");
inline constexpr const char* msg_new_messages = QT_TRANSLATE_NOOP("unittype", "Pleace view new messages. (Server->Messages)");
inline constexpr const char* msg_err_help = QT_TRANSLATE_NOOP("unittype", "Error open CHM-file.");
inline constexpr const char* msg_err_database = QT_TRANSLATE_NOOP("unittype", "Database file not found.");
// clang-format on

// The fixed, untranslated message of the piece factory.
inline constexpr const char* msg_bad_piece_code = "The plotting of the piece's moves is wrong.";
