/*
 * Paints one player's panel. SetPlayer fixes the colour, SetInfo keeps the name, country and flag,
 * and SetOnline keeps the online value. At each repaint Paint reads the game object for the turn,
 * the state, the Vexar moves and the badges. BadgeText turns the colour's state, check and draw
 * offer into one line.
 */
#include "UnitPlayer.h"

#include <QPainter>

#include "UnitColors.h"
#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitQuorvalint.h"

namespace {

int ColorIndexOfKing(int32_t KingCode) {
  // Any code other than the first three gives brown.
  switch (KingCode) {
    case kcWhite: return ciWhite;
    case kcBlack: return ciBlack;
    case kcYellow: return ciYellow;
    default: return ciBrown;
  }
}

const char* const PlayerCaptions[4] = {capt_white_player, capt_black_player, capt_yellow_player, capt_brown_player};

// Rounded box of the platform: (X1, Y1) to (X2, Y2), right and bottom edges
// outside, corners of 6 x 6.
void RoundBox(QPainter& Canvas, TColorValue Color, int X1, int Y1, int X2, int Y2) {
  Canvas.setPen(ColorFromValue(Color));
  Canvas.setBrush(ColorFromValue(Color));
  // Width and height drop by one so the right and bottom edges fall outside. A radius of 3 each
  // way gives the 6 x 6 corners.
  Canvas.drawRoundedRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), 3, 3);
}

// Text centred in the box of W x H at (X, Y), halves taken toward zero.
void CentredText(QPainter& Canvas, const QString& Text, int X, int Y, int W, int H) {
  const QFontMetrics m(Canvas.font());
  const int tw = m.horizontalAdvance(Text);
  const int th = m.height();
  Canvas.setPen(Qt::white);
  // Example: a box 40 wide at X = 60 and a text 30 wide start the text at 65. The rectangle is one
  // pixel wider than the text.
  Canvas.drawText(QRect(X + (W - tw) / 2, Y + (H - th) / 2, tw + 1, th), Qt::AlignLeft | Qt::AlignTop, Text);
}

}  // namespace

TPlayer::TPlayer(QWidget* Parent) : QWidget(Parent) {
  setFixedSize(270, 66);
  setAttribute(Qt::WA_AlwaysShowToolTips);
}

// The colour argument is ignored.
void TPlayer::SetPlayer(int32_t AKingCode, TColorValue) {
  KingCode = AKingCode;
  PanelColor = ColorTones[ColorIndexOfKing(AKingCode)];
}

void TPlayer::SetInfo(const QString& Name, const QString& ACountry) {
  Title = Name;
  Country = ACountry;
  setToolTip(ACountry);
  // With an empty country the earlier flag stays and no repaint is asked for.
  if (ACountry.isEmpty()) return;
  QByteArray picture;
  if (DataModuleDM && DataModuleDM->CountryFlag(ACountry, picture)) {
    QPixmap flag;
    // A picture that does not load leaves the earlier flag in place.
    if (flag.loadFromData(picture)) Flag = flag;
  }
  update();
}

void TPlayer::SetOnline(int32_t Value) {
  Online = Value;
  update();
}

QString TPlayer::BadgeText() const {
  const TGame* game = FormQuorvalint->Game;
  const int ci = ColorIndexOfKing(KingCode);
  const TPlayerState s = game->State[ci];
  // Mate, stalemate and resignation show whether or not the game is over.
  if (s == psMated) return TypeText(capt_mate_player);
  if (s == psStalemated) return TypeText(capt_pate_player);
  if (s == psResigned) return TypeText(capt_resign_player);
  if (game->Status == gsOver) {
    // Once the game is over, the still-playing states read as a loss, and other states show no
    // badge.
    if (s >= psBothCastlings && s <= psNoCastling) return TypeText(capt_loss_player);
    if (s == psDraw) return TypeText(capt_draw_player);
    if (s == psWinner) return TypeText(capt_win_player);
    return {};
  }
  QString text;
  // A draw offer and a check are joined by " - ".
  if (game->Draw & DrawBits[ci]) text = TypeText(capt_draw_question);
  if (game->Check[ci]) {
    if (!text.isEmpty()) text += QStringLiteral(" - ");
    text += TypeText(capt_shah_player);
  }
  return text;
}

void TPlayer::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  Paint(canvas);
}

void TPlayer::Paint(QPainter& Canvas) {
  const TGame* game = FormQuorvalint->Game;
  const int W = width();
  const int H = height();

  // Gradient from white at the top toward the panel colour.
  const int k[3] = {static_cast<int>(PanelColor & 0xFF), static_cast<int>((PanelColor >> 8) & 0xFF),
                    static_cast<int>((PanelColor >> 16) & 0xFF)};
  // Each row steps by (255 - k) / H, taken toward zero. With k = 0 and H = 66 the step is 3, so
  // row 66 is 57, not 0.
  for (int i = 0; i <= H; ++i)
    Canvas.fillRect(QRect(0, i + 1, W, 1), QColor(255 - ((255 - k[0]) / H) * i, 255 - ((255 - k[1]) / H) * i,
                                                  255 - ((255 - k[2]) / H) * i));
  Canvas.setPen(Qt::black);
  Canvas.setBrush(Qt::NoBrush);
  Canvas.drawRect(QRect(0, 0, W - 1, H - 1));

  // With no game the panel shows only the gradient and the frame.
  if (game->Status == gsNoGame) return;

  const int ci = ColorIndexOfKing(KingCode);
  const TPlayerState s = game->State[ci];
  // Status holds the colour to move as its index plus two.
  const bool toMove = game->Status == ci + 2;
  // Kept on the widget; -1 hides the V badge for any state outside the playing range.
  VexarMovesLeft = (s >= psBothCastlings && s <= psNoCastling) ? game->VexarMovesLeft[ci] : -1;
  if (s == psAbsent) {
    // An absent colour gets no tooltip and nothing more drawn.
    setToolTip(QString());
    return;
  }

  if (!Flag.isNull()) {
    // Flags larger than the space beside the badges are shrunk into it.
    const QPixmap flag = Flag.width() > 50 || Flag.height() > 37
                             ? Flag.scaled(50, 37, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : Flag;
    Canvas.drawPixmap(5, 25, flag);
  }

  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(10);
  Canvas.setFont(font);

  if (VexarMovesLeft >= 0) {
    RoundBox(Canvas, 0xFF0000, 60, 26, 100, 42);
    CentredText(Canvas, QStringLiteral("V - %1").arg(VexarMovesLeft), 60, 25, 40, 15);
  }

  // In local play the title is the colour's caption; server play keeps the name from SetInfo.
  if (game->Mode != gmServer) Title = TypeText(PlayerCaptions[ci]);
  const QString badge = BadgeText();

  Canvas.setPen(Qt::black);
  const QFontMetrics m(font);
  Canvas.drawText(QRect(5, 4, m.horizontalAdvance(Title) + 1, m.height()), Qt::AlignLeft | Qt::AlignTop, Title);

  if (!badge.isEmpty()) {
    RoundBox(Canvas, 0x0080FF, 105, 26, 210, 42);
    CentredText(Canvas, badge, 105, 25, 105, 15);
  }
  if (toMove) {
    RoundBox(Canvas, 0x000080, W - 55, 46, W - 5, 62);
    CentredText(Canvas, TypeText(capt_move_player), W - 55, 45, 50, 15);
  }
  // Only the value 1 counts as online.
  const bool online = Online == 1;
  RoundBox(Canvas, online ? 0x00FF00 : 0x8080FF, 60, 46, 100, 62);
  CentredText(Canvas, online ? QStringLiteral("ON") : QStringLiteral("OFF"), 60, 45, 40, 15);
}
