#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>
#include <functional>

#include "UnitBoard.h"
#include "UnitColors.h"
#include "UnitGame.h"
#include "UnitSettings.h"
#include "WindowFixture.h"
#include "ui_UnitQuorvalint.h"

namespace {

// Every caption of Root whose text is wider or taller than the room its
// control gives it, as "name: text (needs w x h, has w x h)".
QStringList ClippedCaptions(QWidget* Root) {
  QStringList clipped;
  auto report = [&](const QWidget* W, const QString& Text, QSize Need, QSize Have) {
    if (Need.width() > Have.width() || Need.height() > Have.height())
      clipped << QStringLiteral("%1: %2 (needs %3 x %4, has %5 x %6)")
                     .arg(W->objectName(), Text)
                     .arg(Need.width())
                     .arg(Need.height())
                     .arg(Have.width())
                     .arg(Have.height());
  };
  for (QWidget* w : Root->findChildren<QWidget*>()) {
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) continue;
      const int indent = label->indent() > 0 ? label->indent() : 0;
      report(label, label->text(), QSize(fm.horizontalAdvance(label->text()), fm.height()),
             label->contentsRect().size() - QSize(2 * label->margin() + indent, 2 * label->margin()));
    } else if (auto* box = qobject_cast<QCheckBox*>(w); box || qobject_cast<QRadioButton*>(w)) {
      auto* button = static_cast<QAbstractButton*>(w);
      if (button->text().isEmpty()) continue;
      // The indicator's margins may overhang the height; the text may not.
      report(button, button->text(), QSize(button->sizeHint().width(), fm.height()), button->size());
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      if (push->text().isEmpty()) continue;
      QStyleOptionButton option;
      option.initFrom(push);
      option.text = push->text();
      const QSize text(fm.horizontalAdvance(push->text()) + 2 * push->style()->pixelMetric(QStyle::PM_ButtonMargin),
                       fm.height());
      report(push, push->text(), text, push->size());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) continue;
      report(group, group->title(), QSize(fm.horizontalAdvance(group->title()) + 8, fm.height()),
             group->size());
    }
  }
  return clipped;
}

// The captions a player reads on the login page, in the settings window and
// in the pop-up menu of the notice line, by control.
QMap<QString, QString> Captions() {
  QMap<QString, QString> texts;
  QList<QWidget*> widgets = FormQuorvalint->ui->PageLogin->findChildren<QWidget*>();
  widgets += FormSettings->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (auto* label = qobject_cast<QLabel*>(w)) texts[w->objectName()] = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts[w->objectName()] = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts[w->objectName()] = group->title();
  }
  const QList<QAction*> items = FormQuorvalint->PopupMenuEdit->actions();
  for (int i = 0; i < items.size(); ++i) texts[QStringLiteral("PopupMenuEdit %1").arg(i)] = items[i]->text();
  texts.remove(QString());
  return texts;
}

int Luma(QRgb C) { return (299 * qRed(C) + 587 * qGreen(C) + 114 * qBlue(C)) / 1000; }

// How far the rim of a shape stands out from the cell colour around it: the
// mean brightness difference over the outermost ring of the pixels Covered,
// or over the ring inside it, whichever is more.
int RimContrast(const QImage& Shown, const std::function<bool(int, int)>& Covered, QColor Cell) {
  const int w = Shown.width(), h = Shown.height();
  // Ring number of each covered pixel: 1 at the edge, 2 next inside.
  QVector<int> ring(w * h, 0);
  auto covered = [&](int X, int Y) { return X >= 0 && Y >= 0 && X < w && Y < h && Covered(X, Y); };
  auto inRing = [&](int X, int Y, int R) { return X >= 0 && Y >= 0 && X < w && Y < h && ring[Y * w + X] == R; };
  for (int r = 1; r <= 2; ++r)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!covered(x, y) || ring[y * w + x]) continue;
        const bool edge = r == 1 ? !covered(x + 1, y) || !covered(x - 1, y) || !covered(x, y + 1) || !covered(x, y - 1)
                                 : inRing(x + 1, y, 1) || inRing(x - 1, y, 1) || inRing(x, y + 1, 1) || inRing(x, y - 1, 1);
        if (edge) ring[y * w + x] = r;
      }
  int best = 0;
  for (int r = 1; r <= 2; ++r) {
    long sum = 0, count = 0;
    for (int i = 0; i < w * h; ++i)
      if (ring[i] == r) {
        sum += std::abs(Luma(Shown.pixel(i % w, i / w)) - Luma(Cell.rgb()));
        ++count;
      }
    if (count) best = std::max(best, static_cast<int>(sum / count));
  }
  return best;
}

// The same for a piece's picture on a cell: its pixels at least half covered.
int RimContrast(const QPixmap& Piece, QColor Cell) {
  const QImage picture = Piece.toImage().convertToFormat(QImage::Format_ARGB32);
  QImage shown(picture.size(), QImage::Format_ARGB32);
  shown.fill(Cell);
  QPainter(&shown).drawImage(0, 0, picture);
  return RimContrast(shown, [&](int X, int Y) { return qAlpha(picture.pixel(X, Y)) >= 128; }, Cell);
}

// The colour a piece reads as: the mean of its opaque pixels.
QColor BodyColor(const QPixmap& Piece) {
  const QImage picture = Piece.toImage().convertToFormat(QImage::Format_ARGB32);
  long r = 0, g = 0, b = 0, count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (const QRgb c = picture.pixel(x, y); qAlpha(c) >= 128) {
        r += qRed(c);
        g += qGreen(c);
        b += qBlue(c);
        ++count;
      }
  return count ? QColor(r / count, g / count, b / count) : QColor();
}

int Distance(QColor A, QColor B) {
  return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue());
}

}  // namespace

class TestLook : public QObject {
  Q_OBJECT

  static void StartIn(TWindowFixture& F, bool English) {
    const QString bin = QCoreApplication::applicationDirPath();
    QFile::copy(bin + "/quorvalint_ru.qm", F.Dir.path() + "/quorvalint_ru.qm");
    QFile::copy(bin + "/quorvalint_en.qm", F.Dir.path() + "/quorvalint_en.qm");
    F.WriteIni(English ? "[Quorvalint]\nEnglish=1\n" : "[Quorvalint]\nEnglish=0\n");
    F.Start();
  }

  // Pictures for a look by eye when QV_SCREENSHOT_DIR is set.
  static void Save(const QImage& Image, const QString& Name) {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(Image.save(dir + '/' + Name + ".png"));
  }

 private slots:
  void captionsFitInBothLanguages_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << true;
    QTest::newRow("Russian") << false;
  }
  void captionsFitInBothLanguages() {
    QFETCH(bool, english);
    TWindowFixture f;
    StartIn(f, english);
    const QString language = english ? "en" : "ru";
    FormSettings->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormSettings));
    Save(FormQuorvalint->grab().toImage(), "login-page-" + language);
    Save(FormSettings->grab().toImage(), "settings-" + language);
    const QStringList clipped = ClippedCaptions(FormQuorvalint->ui->PageLogin) + ClippedCaptions(FormSettings);
    FormSettings->hide();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
  }

  // Black and red pieces on the dark levels I and II, and on every other
  // level colour: their rim stands out from the cell.
  void darkPiecesHaveARimThatReadsOnEveryLevel() {
    TImageList figures;
    FillFigureImages(figures);
    QStringList faint;
    for (int code = 7; code < 28; ++code) {
      if (code / 7 == ciYellow) continue;
      for (TColorValue level : LevelColors) {
        const int contrast = RimContrast(figures.Picture(code), ColorFromValue(level));
        if (contrast < 75) faint << QStringLiteral("%1 on $%2: %3").arg(PieceCodes[code]).arg(level, 6, 16, QLatin1Char('0')).arg(contrast);
      }
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join('\n')));
  }

  // A Vexar reads as its colour as the other pieces of that colour do: its
  // mean colour lies near theirs, and nearer than to any other colour's.
  void vexarReadsAsItsColour() {
    TImageList figures;
    FillFigureImages(figures);
    QImage sheet(7 * 34, 4 * 34, QImage::Format_ARGB32);
    sheet.fill(ColorFromValue(LevelColors[4]));
    QPainter painter(&sheet);
    QColor others[4], vexar[4];
    for (int c = ciWhite; c <= ciBrown; ++c) {
      int r = 0, g = 0, b = 0;
      for (int kind = 0; kind < 7; ++kind) {
        const int code = c * 7 + kind;
        painter.drawPixmap(kind * 34 + 2, c * 34 + 2, figures.Picture(code));
        const QColor body = BodyColor(figures.Picture(code));
        if (kind == pkVexar) {
          vexar[c] = body;
          continue;
        }
        r += body.red();
        g += body.green();
        b += body.blue();
      }
      others[c] = QColor(r / 6, g / 6, b / 6);
    }
    painter.end();
    Save(sheet.scaled(sheet.size() * 3), "pieces");
    QStringList wrong;
    for (int c = ciWhite; c <= ciBrown; ++c) {
      if (Distance(vexar[c], others[c]) > 60)
        wrong << QStringLiteral("colour %1: Vexar %2, other pieces %3").arg(c).arg(vexar[c].name(), others[c].name());
      for (int o = ciWhite; o <= ciBrown; ++o)
        if (o != c && Distance(vexar[c], others[o]) <= Distance(vexar[c], others[c]))
          wrong << QStringLiteral("colour %1: Vexar %2 is nearer to colour %3 (%4) than to its own (%5)")
                       .arg(c)
                       .arg(vexar[c].name(), QString::number(o), others[o].name(), others[c].name());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
  }

  // The marks of the selected piece and its targets, and the freeze dots, of
  // every colour stand out on the dark, light and middle cells of every level.
  void marksAndFreezeDotsReadOnEveryLevel() {
    TWindowFixture f;
    f.Start();
    TGame* g = FormQuorvalint->Game;
    FormSettings->SetMark(false);
    g->ClearPieces();
    g->ClearMarks();
    g->Status = cnWhite;
    struct TPlace {
      const char* Name;
      int Col, Row;
    };
    // On each kind of cell a mark, and a freeze dot on another of its kind.
    const TPlace marks[] = {{"target", 1, 2}, {"target", 2, 2}, {"target", 4, 2}, {"selected", 2, 1}};
    const TPlace dots[] = {{"freeze dot", 1, 6}, {"freeze dot", 2, 6}, {"freeze dot", 4, 6}};
    QStringList faint;
    QImage sheet(9 * 272, 4 * 272, QImage::Format_ARGB32);
    for (int level = 0; level < 9; ++level) {
      for (const TPlace& m : marks) g->SetMark(level, m.Col, m.Row, m.Name[0] == 's' ? cmSelected : cmTarget);
      for (int c = ciWhite; c <= ciBrown; ++c) {
        g->ActiveColor = cnWhite + c;
        for (const TPlace& d : dots)
          for (int other = ciWhite; other <= ciBrown; ++other) g->SetFrozenBy(other, level, d.Col, d.Row, other == c);
        FormQuorvalint->Boards[level]->repaint();
        const QImage board = FormQuorvalint->Boards[level]->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QPainter(&sheet).drawImage(level * 272, c * 272, board);
        auto check = [&](const TPlace& P) {
          // The cell inside its grid lines.
          const QImage cell = board.copy(P.Col * 30 + 1, P.Row * 30 + 1, 29, 29);
          const TColorValue under = level == 4 || P.Col == 4 ? LevelColors[4]
                                    : DarkSquares[P.Col][P.Row] ? LevelColors[level]
                                                                : FormSettings->GetBackgroundColor();
          const QColor background = ColorFromValue(under);
          const int contrast = RimContrast(cell, [&](int X, int Y) { return cell.pixelColor(X, Y) != background; },
                                           background);
          if (contrast < 75)
            faint << QStringLiteral("level %1, colour %2, %3 on $%4: %5")
                         .arg(level + 1)
                         .arg(c)
                         .arg(QString::fromLatin1(P.Name))
                         .arg(under, 6, 16, QLatin1Char('0'))
                         .arg(contrast);
        };
        for (const TPlace& m : marks) check(m);
        for (const TPlace& d : dots) check(d);
      }
    }
    Save(sheet, "marks");
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join('\n')));
  }

  // The game page in the start position: every cell of levels I and II shows
  // its own colour where it is empty and a piece where the game has one.
  void gamePageShowsTheCellsAndPieces() {
    TWindowFixture f;
    f.Start();
    TFormQuorvalint* w = FormQuorvalint;
    TGame* g = w->Game;
    g->Mode = gmLocal;
    g->Status = cnWhite;
    for (int c = 0; c < 4; ++c) g->State[c] = psBothCastlings;
    g->SetupStartPosition();
    w->SetGameInfo("Local game", "", "", "", "", "", "", "", "");
    w->ui->NotebookQuorvalint->setCurrentWidget(w->ui->PageQuorvalint);
    w->UpdateStatus();
    const QImage page = w->grab().toImage();
    Save(page, "game-page");
    const QPoint origin = w->ui->PageQuorvalint->mapTo(w, QPoint(0, 0));
    int pieces = 0;
    for (int level : {0, 1}) {
      const QPoint board = origin + w->Boards[level]->pos();
      Save(page.copy(QRect(board, QSize(270, 270))), QStringLiteral("level-%1").arg(level + 1));
      for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
          const QColor cell = ColorFromValue(col == 4 || row == 4      ? LevelColors[4]
                                             : DarkSquares[col][row] ? LevelColors[level]
                                                                     : FormSettings->GetBackgroundColor());
          const QColor centre = page.pixelColor(board + QPoint(col * 30 + 15, row * 30 + 15));
          const bool piece = g->GetPiece(level, col, row) != pcEmpty;
          pieces += piece;
          QVERIFY2((centre != cell) == piece, qPrintable(QStringLiteral("level %1, %2:%3").arg(level).arg(col).arg(row)));
        }
    }
    QCOMPARE(pieces, 4 * 18);
  }

  // The ring of the selected piece and of a target is more than a hairline.
  void selectionMarkIsThick() {
    TWindowFixture f;
    f.Start();
    TGame* g = FormQuorvalint->Game;
    g->Status = cnWhite;
    g->ActiveColor = cnWhite;
    g->SetMark(0, 2, 3, cmSelected);
    g->SetMark(0, 3, 3, cmTarget);
    const QImage board = FormQuorvalint->Boards[0]->grab().toImage();
    // Along the middle line of each cell, from its left edge inwards.
    auto ringWidth = [&](int Col, TColorValue Color) {
      int width = 0;
      for (int x = Col * 30; x < Col * 30 + 15; ++x) width += board.pixelColor(x, 3 * 30 + 15) == ColorFromValue(Color);
      return width;
    };
    QVERIFY(ringWidth(2, FormSettings->GetSelectColor()) >= 2);
    QVERIFY(ringWidth(3, FormSettings->GetAllowedColor()) >= 2);
    Save(board, "board-marks");
  }

  // Only the mode names and "OK" read the same in both languages.
  void captionsFollowTheLanguage() {
    QMap<QString, QString> english, russian;
    for (bool inEnglish : {true, false}) {
      TWindowFixture f;
      StartIn(f, inEnglish);
      (inEnglish ? english : russian) = Captions();
    }
    QVERIFY(english.contains("LabelVer") && english.contains("PopupMenuEdit 2"));
    QStringList same;
    for (auto it = english.cbegin(); it != english.cend(); ++it)
      if (!it.value().isEmpty() && russian.value(it.key()) == it.value() &&
          !QStringList{"Orbilanti", "Solvo", "OK", "RadioButtonServer", "RadioButtonLocal"}.contains(it.value()))
        same << it.key() + ": " + it.value();
    QVERIFY2(same.isEmpty(), qPrintable(same.join('\n')));
    QCOMPARE(russian.value("LabelRegistry"), QString::fromUtf8("Регистрация"));
  }
};

QTEST_MAIN(TestLook)
#include "TestLook.moc"
