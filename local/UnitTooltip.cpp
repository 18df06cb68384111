/*
 * Builds the rules window: five translated rule lines in a label, and a picture painted on demand.
 * The picture copies the game page's layout: each board at the place the page gives its level, the
 * four panels in the middle column, and arrows from each level to the next. Everything is drawn in
 * page pixels under one transform that scales it into the picture. The picture is painted once, at
 * the first showing, and kept in the label.
 */
#include "UnitTooltip.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "UnitLocalForms.h"
#include "UnitQuorvalint.h"
#include "ui_UnitTooltip.h"

TOnDemand<TFormTooltip> FormTooltip;

namespace {

constexpr const char* Rules[5] = {
    QT_TRANSLATE_NOOP("TFormTooltip",
                      "- the moves of the pieces are possible both in vertically and horizontally directions of the "
                      "cubic game space;"),
    QT_TRANSLATE_NOOP("TFormTooltip", "- Vexars freeze opponents' pieces and able to move into their zones only;"),
    QT_TRANSLATE_NOOP("TFormTooltip", "- the number of Vexar’s moves may be from 5 to 9;"),
    QT_TRANSLATE_NOOP("TFormTooltip", "- the piece that captured the Vexar leaves the game;"),
    QT_TRANSLATE_NOOP("TFormTooltip", "- the game can be played in two by two mode."),
};

// The game page's places of levels I to IX and of the panels, in its pixels.
constexpr QPoint BoardPlaces[9] = {{271, 316}, {0, 316},   {0, 45},    {271, 45}, {542, 45},
                                   {813, 45},  {1084, 45}, {1084, 316}, {813, 316}};
// The panels stand in the column at x 542, one above the other from the lowest at 520 up to 316.
// Each is 66 high, leaving 2-pixel gaps.
constexpr int PanelTops[4] = {520, 452, 384, 316};
const QColor PanelTones[4] = {QColor(0xB5, 0xB5, 0xB5), QColor(0x33, 0x33, 0x33), QColor(0xF0, 0xF0, 0x00),
                              QColor(0x8A, 0x00, 0x00)};
constexpr const char* LevelNames[9] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};

// Draws a 9 x 9 board of 30-pixel squares, 270 pixels wide, with its roman number faint across the
// middle. Level indexes LevelNames from 0.
void DrawBoard(QPainter& P, QPoint Place, int Level) {
  const QColor light(0xEE, 0xEE, 0xE4), dark(0xB4, 0xA8, 0x8C), middle(0xCF, 0xDD, 0xEE);
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 9; ++col) {
      // The middle planes stand out, as the Vexar pieces live there.
      const bool mid = Level == 4 || row == 4 || col == 4;
      // On level index 4 every square takes the middle tone. On the other levels only the fifth
      // row and the fifth column do, which forms a cross.
      const QColor tone = mid ? middle : ((row + col) % 2 ? dark : light);
      P.fillRect(Place.x() + col * 30, Place.y() + row * 30, 30, 30, tone);
    }
  P.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
  P.drawRect(Place.x(), Place.y(), 270, 270);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(40);
  font.setBold(true);
  P.setFont(font);
  P.setPen(QColor(0x40, 0x40, 0x60, 150));
  P.drawText(QRect(Place, QSize(270, 270)), Qt::AlignCenter, QLatin1String(LevelNames[Level]));
}

// The dotted line ends at To, and the filled head, 28 long and spread 0.45 radians to either side
// of the line, points in the direction from From to To.
void DrawArrow(QPainter& P, QPointF From, QPointF To) {
  const QPen dotted(QColor(0xC0, 0x20, 0x20), 5, Qt::DotLine, Qt::RoundCap);
  P.setPen(dotted);
  P.drawLine(From, To);
  const double angle = std::atan2(To.y() - From.y(), To.x() - From.x());
  QPainterPath head;
  head.moveTo(To);
  head.lineTo(To - QPointF(std::cos(angle - 0.45) * 28, std::sin(angle - 0.45) * 28));
  head.lineTo(To - QPointF(std::cos(angle + 0.45) * 28, std::sin(angle + 0.45) * 28));
  head.closeSubpath();
  P.fillPath(head, QColor(0xC0, 0x20, 0x20));
}

}  // namespace

TFormTooltip::TFormTooltip(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormTooltip>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  ui->SpeedButtonHelp->setIcon(FormQuorvalint->ImageListQuorvalint.Icon(12));
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->SpeedButtonHelp, &QToolButton::clicked, this, &TFormTooltip::SpeedButtonHelpClick);
  FillRules();
}

TFormTooltip::~TFormTooltip() = default;

void TFormTooltip::showEvent(QShowEvent* Event) {
  // Drawn at the first showing: drawing it while the program starts would
  // hold up the first window.
  if (!ui->ImageTooltip->pixmap().isNull()) return QDialog::showEvent(Event);
  ui->ImageTooltip->setPixmap(DrawRulesPicture());
  QDialog::showEvent(Event);
}

QPixmap TFormTooltip::DrawRulesPicture() {
  constexpr int Width = 949, Height = 380;
  QPixmap picture(Width, Height);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The game page's board area (1354 x 541 from its top row) scaled to fit.
  const double scale = std::min(Width / 1354.0, Height / 542.0);
  p.translate((Width - 1354 * scale) / 2, 0);
  p.scale(scale, scale);
  p.translate(0, -45);
  for (int level = 0; level < 9; ++level) DrawBoard(p, BoardPlaces[level], level);
  for (int c = 0; c < 4; ++c) {
    const QRect panel(542, PanelTops[c], 270, 66);
    p.fillRect(panel, QColor(0xF4, 0xF4, 0xF4));
    p.fillRect(panel.x() + 6, panel.y() + 8, 50, 50, PanelTones[c]);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.drawRect(panel);
    p.fillRect(panel.x() + 70, panel.y() + 16, 150, 10, QColor(0xC8, 0xC8, 0xC8));
    p.fillRect(panel.x() + 70, panel.y() + 38, 100, 10, QColor(0xDC, 0xDC, 0xDC));
  }
  // The ring through the levels I, II, ..., IX and back to I.
  for (int level = 0; level < 9; ++level) {
    const QPointF from = QPointF(BoardPlaces[level]) + QPointF(135, 135);
    const QPointF to = QPointF(BoardPlaces[(level + 1) % 9]) + QPointF(135, 135);
    const QPointF step = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    DrawArrow(p, from + step * 60, to - step * 60);
  }
  return picture;
}

void TFormTooltip::FillRules() {
  QStringList lines;
  for (const char* line : Rules) lines << tr(line);
  ui->StaticTextTooltip->setText(lines.join(QLatin1Char('\n')));
}

void TFormTooltip::SpeedButtonHelpClick() { FormQuorvalint->ActionHelpExecute(); }

void TFormTooltip::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) {
    ui->retranslateUi(this);
    FillRules();
  }
  QDialog::changeEvent(Event);
}
