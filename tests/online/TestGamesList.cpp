/*
 * Tests the games list window and the seat dialog against one game server process that all tests
 * share, with a new program started on it for each test. Plain checks cover the status, parameter
 * and date texts and the view setting. The long test creates, joins and starts a game through the
 * windows, switching between the four accounts with AsPlayer. It then plays that game to its end
 * through direct requests and checks how a finished game shows. Titles reads the list rows, and
 * Join reports through F->Messages whether answering the seat dialog raised any box.
 */
#include <QHeaderView>
#include <QtTest>

#include "OnlineHelpers.h"
#include "UnitNew.h"
#include "UnitPlace.h"
#include "ServerMoves.h"
#include "UnitSettings.h"
#include "ui_UnitGames.h"
#include "ui_UnitNew.h"
#include "ui_UnitPlace.h"

using namespace online;

namespace {

// Renders a row's icon at 16 by 16 so it can be compared pixel for pixel with a picture from the
// games image list.
QImage IconImage(const QTreeWidgetItem* Item, int Column) { return Item->icon(Column).pixmap(16, 16).toImage(); }
QImage Picture(int Index) { return FormGames->ImageListGames.Picture(Index).toImage(); }

}  // namespace

class TestGamesList : public QObject {
  Q_OBJECT

  TServerProcess* Server = nullptr;
  TWindowFixture* F = nullptr;
  // The generated form of FormGames, taken again in each init because every test starts a new
  // program.
  Ui::TFormGames* W = nullptr;

  QTreeWidget* List() const { return W->ListViewGames; }
  QTreeWidgetItem* Row(int Index) const { return List()->topLevelItem(Index); }
  QStringList Titles() const {
    QStringList t;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) t << Row(i)->text(0);
    return t;
  }
  // The join dialog for the selected game, answered by Work.
  int Join(std::function<void(Ui::TFormPlace*)> Work) {
    // Boxes raised while the join dialog was opened and answered; 0 means the join, or the cancel,
    // went through without any message.
    const qsizetype rows = F->Messages.size();
    WhenShown(FormPlace, [] { FormGames->ActionJoinExecute(); }, [Work] { Work(FormPlace->ui.get()); });
    return static_cast<int>(F->Messages.size() - rows);
  }

 private slots:
  // One server process serves all tests, so the four accounts are added once and games made in one
  // test stay on it for the next.
  void initTestCase() {
    Server = new TServerProcess;
    QVERIFY(Server->Port > 0);
    QVERIFY(AddAccounts(*Server));
  }
  void cleanupTestCase() { delete Server; }
  void init() {
    F = new TWindowFixture;
    StartOn(*F, *Server);
    W = FormGames->ui.get();
    // English texts, which the status, parameter and seat texts below are compared against.
    FormSettings->SetEnglish(true);
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  void statusAndParameterTexts() {
    const QPair<int, const char*> statuses[] = {{1, "Invite"},      {2, "White move"}, {3, "Black move"},
                                                {4, "Yellow move"}, {5, "Red move"},   {6, "Game finish"},
                                                {0, "Game finish"}};
    // Statuses 0 and 6 both read as a finished game.
    for (const auto& [status, text] : statuses) QCOMPARE(TFormGames::StatusText(status), QString::fromLatin1(text));
    const QPair<int, const char*> params[] = {
        {0, ""}, {0x80, "Vex"}, {0x40, "Fre"}, {96, "Fre, LvsD"}, {224, "Vex, Fre, LvsD"}, {0xA0, "Vex, LvsD"}};
    // Parameter bits are 0x80 Vex, 0x40 Fre and 0x20 LvsD, listed in that order. 96 is 0x40 +
    // 0x20, which gives 'Fre, LvsD', and 224 has all three bits.
    for (const auto& [param, text] : params) QCOMPARE(TFormGames::ParamText(param), QString::fromLatin1(text));
  }

  void viewsAndDateOrder() {
    // View 1 is the starting view.
    QCOMPARE(FormGames->GetView(), 1);
    // Hidden, a change of view asks nothing: the dead server would complain.
    UseServer(*F, DeadUrl());
    // Pairs of the view set and the view read back: 0 and 7 both end as 3, while 1, 2 and 3 are
    // kept.
    const QPair<int, int> views[] = {{0, 3}, {7, 3}, {2, 2}, {1, 1}, {3, 3}};
    for (const auto& [set, got] : views) {
      FormGames->SetView(set);
      QCOMPARE(FormGames->GetView(), got);
    }
    QVERIFY(F->Messages.isEmpty());
    // A failed load: empty list, Join and Start off, default cursor.
    FormGames->show();
    // Showing the list loads it from the dead server, which gives two boxes, the first captioned
    // 'Error!'.
    QCOMPARE(F->Messages.size(), 2);
    QCOMPARE(F->Messages[0].Caption, QStringLiteral("Error!"));
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(!W->ActionJoin->isEnabled() && !W->ActionStart->isEnabled());
    // No override cursor is left once the failed load is over.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    FormGames->close();

    // Later dates first; a date that does not read goes last.
    const struct {
      const char *A, *B;
      int Order;
    } dates[] = {{"01.02.2026", "15.01.2026", -1}, {"31.12.2025", "01.01.2026", 1}, {"05.05.2026", "05.05.2026", 0},
                 {"2026-05-05", "01.01.2020", 1},  {"01.01.2020", "", -1},          {"x", "", 0}};
    for (const auto& d : dates) {
      QTreeWidgetItem a, b;
      a.setText(1, QString::fromLatin1(d.A));
      b.setText(1, QString::fromLatin1(d.B));
      QCOMPARE(TFormGames::ListViewGamesCompare(&a, &b), d.Order);
    }
  }

  void joinDialog() {
    // The seat the dialog gives, with yellow free or nothing free.
    int seat = -1;
    // Builds the dialog call from flags that mark seats free, where only yellow's flag varies;
    // seat records what Execute returned.
    const auto execute = [&seat](bool YellowFree) {
      return [&seat, YellowFree] { seat = FormPlace->Execute(false, false, YellowFree, false); };
    };
    Ui::TFormPlace* P = FormPlace->ui.get();
    WhenShown(FormPlace, execute(true), [P] {
      QVERIFY(!P->RadioButtonWhite->isEnabled() && !P->RadioButtonBlack->isEnabled());
      QVERIFY(P->RadioButtonYellow->isEnabled() && !P->RadioButtonBrown->isEnabled());
      QVERIFY(P->RadioButtonYellow->isChecked());
      QTest::mouseClick(P->BitBtnOk, Qt::LeftButton);
    });
    // OK on yellow gives 4, the same number as the 'Yellow move' status, and the red choice below
    // gives 5.
    QCOMPARE(seat, 4);
    WhenShown(FormPlace, execute(true), [P] { QTest::keyClick(P->RadioButtonYellow, Qt::Key_Escape); });
    QCOMPARE(seat, 0);
    // Nothing free: red is checked although it cannot be chosen.
    WhenShown(FormPlace, execute(false), [P] {
      QVERIFY(P->RadioButtonBrown->isChecked() && !P->RadioButtonBrown->isEnabled());
      // Return accepts the checked red button even though it is disabled, giving 5.
      QTest::keyClick(FormPlace, Qt::Key_Return);
    });
    QCOMPARE(seat, 5);
  }

  void createJoinAndStartThroughTheWindows() {
    FormQuorvalint->Game->Mode = gmServer;
    AsPlayer(0, [&] {
      FormGames->show();
      QVERIFY(F->Messages.isEmpty());
      QCOMPARE(List()->topLevelItemCount(), 0);
      QVERIFY(!W->ActionJoin->isEnabled() && !W->ActionStart->isEnabled());

      // Create: a cooperative game of four.
      WhenShown(FormNew, [this] { W->ActionNew->trigger(); }, [] {
        // Through the New dialog: a cooperative game of four titled Cube, which the list then
        // shows with all three parameters.
        FormNew->ui->EditTitle->setText(QStringLiteral("Cube"));
        FormNew->ui->CheckBoxCooperative->setChecked(true);
        QTest::mouseClick(FormNew->ui->BitBtnOk, Qt::LeftButton);
      });
      QVERIFY(F->Messages.isEmpty());
      QCOMPARE(List()->topLevelItemCount(), 0);  // Ann does not play in it yet
      // The Own view lists the games Ann created, even before she sits in any of them.
      W->RadioButtonOwn->click();
      QCOMPARE(Titles(), QStringList{QStringLiteral("Cube")});
      QCOMPARE(Row(0)->text(1), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
      QCOMPARE(Row(0)->text(2), QStringLiteral("Invite"));
      QCOMPARE(Row(0)->text(3), QStringLiteral("Vex, Fre, LvsD"));
      QCOMPARE(IconImage(Row(0), 0), Picture(0));
      QCOMPARE(IconImage(Row(0), 3), Picture(5));  // white moves first
      QVERIFY(Row(0)->isSelected());
      QVERIFY(W->ActionJoin->isEnabled() && !W->ActionStart->isEnabled());

      // Ann takes white, the first free colour.
      QCOMPARE(Join([](Ui::TFormPlace* P) {
                 // White, the first free colour, is preset, and red is enabled, so all four seats
                 // are open.
                 QVERIFY(P->RadioButtonWhite->isChecked() && P->RadioButtonBrown->isEnabled());
                 QTest::mouseClick(P->BitBtnOk, Qt::LeftButton);
               }),
               0);
      // Column 4 holds the white seat's login, and column 6 the yellow seat, which Cid fills
      // below.
      QCOMPARE(Row(0)->text(4), QStringLiteral("Ann"));
      QVERIFY(Row(0)->isSelected());
      QVERIFY(!W->ActionJoin->isEnabled());
      FormGames->close();
      // Closing the window empties the list.
      QCOMPARE(List()->topLevelItemCount(), 0);
    });

    // Bob and Dan find it among the suggestions; Bob takes black, Dan red.
    AsPlayer(1, [&] {
      // View 3 lists the games open to join; it stays set when Dan opens the list next.
      FormGames->SetView(3);
      FormGames->show();
      QCOMPARE(Titles(), QStringList{QStringLiteral("Cube")});
      QVERIFY(W->ActionJoin->isEnabled());
      Join([](Ui::TFormPlace* P) {
        QVERIFY(!P->RadioButtonWhite->isEnabled() && P->RadioButtonBlack->isChecked());
        QTest::mouseClick(P->BitBtnOk, Qt::LeftButton);
      });
      // Once seated, Bob no longer sees Cube among the games to join.
      QCOMPARE(List()->topLevelItemCount(), 0);  // no longer a suggestion for Bob
      FormGames->close();
    });
    AsPlayer(3, [&] {
      FormGames->show();
      Join([](Ui::TFormPlace* P) {
        P->RadioButtonBrown->click();
        QTest::mouseClick(P->BitBtnOk, Qt::LeftButton);
      });
      FormGames->close();
    });

    // Cid: only yellow is left; Esc first sends nothing.
    AsPlayer(2, [&] {
      FormGames->show();
      QCOMPARE(Titles(), QStringList{QStringLiteral("Cube")});
      // Escape leaves the dialog without a request: no box appears, and the yellow column is still
      // empty after an update.
      QCOMPARE(Join([](Ui::TFormPlace* P) { QTest::keyClick(P->RadioButtonYellow, Qt::Key_Escape); }), 0);
      W->ActionUpdate->trigger();
      QCOMPARE(Titles(), QStringList{QStringLiteral("Cube")});
      QCOMPARE(Row(0)->text(6), QString());
      Join([](Ui::TFormPlace* P) {
        QVERIFY(P->RadioButtonYellow->isEnabled() && P->RadioButtonYellow->isChecked());
        QVERIFY(!P->RadioButtonWhite->isEnabled() && !P->RadioButtonBlack->isEnabled() &&
                !P->RadioButtonBrown->isEnabled());
        QTest::mouseClick(P->BitBtnOk, Qt::LeftButton);
      });
      // With all four seats taken, the game has started with white to move; it shows in Cid's My
      // view with Start enabled.
      W->RadioButtonMy->click();
      QCOMPARE(Titles(), QStringList{QStringLiteral("Cube")});
      QCOMPARE(Row(0)->text(2), QStringLiteral("White move"));
      QCOMPARE(IconImage(Row(0), 0), Picture(1));
      QCOMPARE(Row(0)->text(6), QStringLiteral("Cid"));
      QCOMPARE(IconImage(Row(0), 6), Picture(3));  // nobody has opened the game yet
      QVERIFY(W->ActionStart->isEnabled() && !W->ActionJoin->isEnabled());
      FormGames->close();
    });
    QVERIFY(F->Messages.isEmpty());

    // Ann makes a second game of white and black only.
    AsPlayer(0, [&] {
      TReply reply;
      // A second game made by direct request, with white and black only, parameters 0x60 and black
      // moving first.
      QVERIFY(Request(BuildCreateGame(QStringLiteral("Pair"), true, true, false, false, 0x60, 5, cnBlack), &reply));
      FormGames->SetView(2);
      FormGames->show();
      QCOMPARE(Titles(), (QStringList{QStringLiteral("Pair"), QStringLiteral("Cube")}));
      QCOMPARE(Row(0)->text(3), QStringLiteral("Fre, LvsD"));
      QCOMPARE(IconImage(Row(0), 3), Picture(6));  // black moves first
      QCOMPARE(IconImage(Row(0), 4), Picture(3));  // an empty seat is offline
      // Absent colours are never offered.
      QCOMPARE(Join([](Ui::TFormPlace* P) {
                 QVERIFY(!P->RadioButtonYellow->isEnabled() && !P->RadioButtonBrown->isEnabled());
                 QVERIFY(P->RadioButtonWhite->isChecked());
                 FormPlace->close();
               }),
               0);
      // The white seat of Pair stays empty, so closing the dialog sent nothing.
      QVERIFY(Row(0)->text(4).isEmpty());

      // The selected game stays selected over a reload.
      List()->setCurrentItem(Row(1));
      W->ActionUpdate->trigger();
      QVERIFY(Row(1)->isSelected() && List()->currentItem() == Row(1));
      QVERIFY(W->ActionStart->isEnabled());

      // Odd rows are tinted, even rows white: the unselected row 0 is white.
      QVERIFY(List()->header()->isSortIndicatorShown());
      // The list is sorted by the date column, column 1.
      QCOMPARE(List()->header()->sortIndicatorSection(), 1);
      // Samples the viewport 120 pixels into column 6 at the middle of a row to read that row's
      // background.
      const auto pixel = [this](int RowIndex) {
        const QRect r = List()->visualItemRect(Row(RowIndex));
        const QImage shot = List()->viewport()->grab().toImage();
        return QColor(shot.pixel(List()->header()->sectionViewportPosition(6) + 120, r.center().y()));
      };
      QCOMPARE(pixel(0), QColor(Qt::white));
      List()->setCurrentItem(Row(0));
      // With row 0 selected, row 1 shows its tint of 255, 251, 240.
      QCOMPARE(pixel(1), QColor(255, 251, 240));

      // A double-click starts the game: it opens and the list closes.
      List()->setCurrentItem(Row(1));
      const QPoint at = List()->visualItemRect(Row(1)).center();
      QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      // The single click selects the row, and the double click on the same point starts Cube.
      QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QVERIFY(!FormGames->isVisible());
      QCOMPARE(List()->topLevelItemCount(), 0);
      QCOMPARE(FormQuorvalint->Game->Status, cnWhite);
      QCOMPARE(FormQuorvalint->Game->MyColor, cnWhite);
      TCoord king{-1, -1, -1};
      FormQuorvalint->Game->FindPiece(kcWhite, king);
      // A white king on the board shows that the game's position is there.
      QVERIFY(king.Level >= 0);

      // The light side resigns on the server, each from its own seat: a
      // finished game cannot be started.
      TGame* g = FormQuorvalint->Game;
      TReply seats;
      // The list record gives the player id in each of Cube's seats; logging in as each account
      // and comparing PlayerId finds who sits where.
      QVERIFY(Request(BuildGameList(1, true), &seats));
      TGameListRecord cube;
      for (const TGameListRecord& rec : ReadGameList(seats))
        if (rec.Id == g->GameId) cube = rec;
      int seated[4] = {-1, -1, -1, -1};
      for (int a = 0; a < 4; ++a)
        AsPlayer(a, [&] {
          for (int c = 0; c < 4; ++c)
            if (cube.Seat[c] == g->PlayerId) seated[c] = a;
        });
      // Each pass plays for the colour to move until the status becomes gsOver; the status minus
      // cnWhite gives that colour's index.
      while (g->Status != gsOver) {
        const int mover = g->Status - cnWhite;
        QVERIFY(seated[mover] >= 0);
        // White and yellow resign and pass, while black and red stay in the game by stepping a
        // pawn.
        if (mover == ciWhite || mover == ciYellow) {
          ResignAndPass(*g);
        } else {  // a dark colour makes a pawn step
          // Black pawns step from row 1 to row 2 and red ones from row 7 to row 6.
          const int32_t from = mover == ciBlack ? 1 : 7, to = mover == ciBlack ? 2 : 6;
          bool moved = false;
          // Scanning levels, then columns, plays the first pawn that moves; a colour's pawn code
          // is its index times seven plus pkPawn.
          for (int32_t l = 0; l < 9 && !moved; ++l)
            for (int32_t c = 0; c < 9 && !moved; ++c)
              moved = g->GetCell(l, c, from).Piece == mover * 7 + pkPawn && Play::PlayMove(*g, {l, c, from}, {l, c, to});
          QVERIFY(moved);
        }
        bool sent = false;
        // The move is sent under the account that holds the seat of the colour that moved.
        AsPlayer(seated[mover], [&] { sent = Request(BuildSendMove(*g)); });
        QVERIFY(sent);
      }
      FormGames->show();
      QCOMPARE(Titles(), (QStringList{QStringLiteral("Pair"), QStringLiteral("Cube")}));
      List()->setCurrentItem(Row(1));
      // Once finished, Cube keeps Start disabled, and the double click below leaves the list open.
      QCOMPARE(Row(1)->text(2), QStringLiteral("Game finish"));
      QCOMPARE(IconImage(Row(1), 0), Picture(1));
      QVERIFY(!W->ActionStart->isEnabled());
      const QRect r = List()->visualItemRect(Row(1));
      QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
      QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
      QVERIFY(FormGames->isVisible());
      FormGames->close();
    });
    // No box appeared during the whole flow.
    QVERIFY(F->Messages.isEmpty());
  }
};

QTEST_MAIN(TestGamesList)
#include "TestGamesList.moc"
