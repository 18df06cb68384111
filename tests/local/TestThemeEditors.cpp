/*
 * Exercises the theme, piece and hint editors on a freshly started program: pending edits that
 * block closing and refreshing, a text limit, new rows taking the chosen kind, hint rows made per
 * visited cell, and deletes that cascade. Each test registers its steps with WhenShown for an
 * editor, then opens that editor from the main window's menu, and afterwards checks the database
 * through Count. NeedToSave recognises the box an unposted edit raises. F->Messages records the
 * boxes, so a test can require that none appeared or that exactly the warning did.
 */
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "LocalHelpers.h"
#include "UnitEditQuery.h"
#include "UnitHints.h"
#include "UnitPieces.h"
#include "UnitThemes.h"
#include "WindowFixture.h"
#include "ui_UnitHints.h"
#include "ui_UnitPieces.h"
#include "ui_UnitThemes.h"

using namespace local;

class TestThemeEditors : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;

  // A second theme, after the prepared one by its Russian name.
  int AddTheme() {
    // Count reads the new row's id back through its eng name, as it reads any single value from a
    // query.
    Exec(QStringLiteral("insert into themes (rus, eng) values ('Ящик', 'Box')"));
    return Count(QStringLiteral("select _id from themes where eng = 'Box'"));
  }
  // Number of hint rows stored for the theme id Theme.
  int Hints(int Theme) { return Count(QStringLiteral("select count(*) from hints where themes = %1").arg(Theme)); }
  // True only when the last box the fixture recorded is the editors' need-to-save warning, judged
  // by both its text and its caption.
  bool NeedToSave() const {
    return !F->Messages.isEmpty() && F->Messages.last().Text == QStringLiteral("Need to save changes.") &&
           F->Messages.last().Caption == QStringLiteral("Editing!");
  }

 private slots:
  void init() {
    // There is no login here; the editors are opened straight from the main window's menu.
    F = new TWindowFixture;
    F->Start();
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  // An unposted edit makes Escape raise the need-to-save box and keeps the editor open; once
  // posted, Escape in the grid closes it and the edit is in the table.
  void pendingEditKeepsTheEditorOpenUntilPosted() {
    WhenShown(FormPieces, [this] {
      Ui::TFormPieces* u = FormPieces->ui.get();
      QCOMPARE(FormPieces->SQLQueryPiecesEdit->rowCount(), 1);
      u->DBMemoEnglish->setFocus();
      u->DBMemoEnglish->moveCursor(QTextCursor::End);
      QTest::keyClicks(u->DBMemoEnglish, QStringLiteral(" more"));
      // Return must not insert a line break, so the English memo keeps to one line.
      QTest::keyClick(u->DBMemoEnglish, Qt::Key_Return);
      QVERIFY(!u->DBMemoEnglish->toPlainText().contains(QLatin1Char('\n')));
      QTest::keyClick(u->DBMemoEnglish, Qt::Key_Escape);
      QVERIFY(NeedToSave());
      QVERIFY(FormPieces->isVisible());
      FormPieces->DBNavigatorPieces->Button(TNavigator::nbPost)->click();
      QTest::keyClick(u->DBGridPieces, Qt::Key_Escape);
    });
    FormQuorvalint->MenuItemPiecesClick();
    QVERIFY(!FormPieces->isVisible());
    // The piece row of kind 0 now ends in ' more'.
    QCOMPARE(Count(QStringLiteral("select count(*) from pieces where pieces = 0 and eng like '% more'")), 1);

    WhenShown(FormThemes, [this] {
      TEditQuery* q = FormThemes->SQLQueryThemesEdit;
      // The theme edit goes straight into the model without an editor widget, and closing still
      // treats it as pending.
      q->setData(q->index(0, q->Column("eng")), QStringLiteral("Cube"));
      // Earlier boxes are cleared so NeedToSave looks only at what this close raises.
      F->Messages.clear();
      FormThemes->close();
      QVERIFY(NeedToSave() && FormThemes->isVisible());
      FormThemes->Post();
      FormThemes->close();
    });
    FormQuorvalint->MenuItemThemesClick();
    QCOMPARE(Count(QStringLiteral("select count(*) from themes where eng = 'Cube'")), 1);
  }

  // A theme name keeps to one line of at most 128 characters, however it
  // comes into the grid's editor.
  void themeNameIsOneLineOfAtMost128() {
    WhenShown(FormThemes, [] {
      QTableView* grid = FormThemes->ui->DBGridThemes;
      TEditQuery* q = FormThemes->SQLQueryThemesEdit;
      const QModelIndex cell = q->index(0, q->Column("eng"));
      grid->setCurrentIndex(cell);
      grid->edit(cell);
      auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
      QVERIFY(editor);
      // The clipboard holds a tab, a newline and 300 x's. The editor turns the tab and the newline
      // into spaces and cuts at 128, so 'Cube name ' (10 characters) is followed by 118 x's.
      QGuiApplication::clipboard()->setText(QStringLiteral("Cube\tname\n") + QString(300, u'x'));
      editor->selectAll();
      editor->paste();
      QCOMPARE(editor->text(), QStringLiteral("Cube name ") + QString(118, u'x'));
      FormThemes->DBNavigatorThemes->Button(TNavigator::nbPost)->click();
      FormThemes->close();
    });
    FormQuorvalint->MenuItemThemesClick();
    // The posted name is stored at its full 128 characters in the first theme row.
    QCOMPARE(Count(QStringLiteral("select length(eng) from themes where _id = 1")), 128);
    QVERIFY(F->Messages.isEmpty());
  }

  // Refresh would throw an unsaved edit away: it asks first, as closing does,
  // and keeps the edit; once posted, Refresh reloads without a word.
  void refreshAsksWhileAnEditIsPending() {
    // For one editor: make an edit, press Refresh and expect the need-to-save box with the edit
    // still there, then post and press Refresh again, expecting no box. The steps run when Editor
    // shows, so each call is followed by the menu item that opens that editor.
    auto refreshTwice = [this](QDialog* Editor, TNavigator* Bar, const std::function<void()>& Type,
                               const std::function<bool()>& Typed, const std::function<void()>& Post) {
      // The copy capture copies the std::function objects themselves, so the handler stays valid
      // after refreshTwice returns and the temporary lambdas passed to it are gone.
      WhenShown(Editor, [=, this] {
        Type();
        F->Messages.clear();
        Bar->Button(TNavigator::nbRefresh)->click();
        QVERIFY(NeedToSave());
        QVERIFY(Typed());
        Post();
        F->Messages.clear();
        Bar->Button(TNavigator::nbRefresh)->click();
        QVERIFY(F->Messages.isEmpty());
        Editor->close();
      });
    };
    // Appends ' typed' at the end of a memo through key clicks, as a user would type it.
    auto typeInto = [](QPlainTextEdit* Memo) {
      Memo->setFocus();
      Memo->moveCursor(QTextCursor::End);
      QTest::keyClicks(Memo, QStringLiteral(" typed"));
    };

    refreshTwice(
        FormThemes, FormThemes->DBNavigatorThemes,
        [] {
          TEditQuery* q = FormThemes->SQLQueryThemesEdit;
          q->setData(q->index(0, q->Column("eng")), QStringLiteral("Cube typed"));
        },
        [] { return FormThemes->SQLQueryThemesEdit->Value(0, "eng").toString() == QStringLiteral("Cube typed"); },
        [] { FormThemes->Post(); });
    FormQuorvalint->MenuItemThemesClick();

    refreshTwice(
        FormPieces, FormPieces->DBNavigatorPieces, [&] { typeInto(FormPieces->ui->DBMemoEnglish); },
        [] { return FormPieces->ui->DBMemoEnglish->toPlainText().endsWith(QStringLiteral(" typed")); },
        [] { FormPieces->DBNavigatorPieces->Button(TNavigator::nbPost)->click(); });
    FormQuorvalint->MenuItemPiecesClick();

    refreshTwice(
        FormHints, FormHints->DBNavigatorHints, [&] { typeInto(FormHints->ui->DBMemoEnglish); },
        [] { return FormHints->ui->DBMemoEnglish->toPlainText().endsWith(QStringLiteral(" typed")); },
        [] { FormHints->DBNavigatorHints->Button(TNavigator::nbPost)->click(); });
    FormQuorvalint->MenuItemHintsClick();

    // Each of the three posted edits reached its table exactly once.
    QCOMPARE(Count(QStringLiteral("select count(*) from themes where eng = 'Cube typed'")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from pieces where eng like '% typed'")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from hints where eng like '% typed'")), 1);
  }

  // Choosing kind 6 in the combo limits the rows to that kind. A row inserted afterwards takes
  // kind 6 without its pieces column being set, and the final query reads that back.
  void newPiecesRowTakesTheChosenKind() {
    const int theme = AddTheme();
    WhenShown(FormPieces, [theme] {
      Ui::TFormPieces* u = FormPieces->ui.get();
      TEditQuery* q = FormPieces->SQLQueryPiecesEdit;
      u->ComboBoxPiece->setCurrentIndex(6);
      FormPieces->ComboBoxPieceChange();
      for (int r = 0; r < q->rowCount(); ++r) QCOMPARE(q->Value(r, "pieces").toInt(), 6);
      const int before = q->rowCount();
      FormPieces->DBNavigatorPieces->Button(TNavigator::nbInsert)->click();
      QCOMPARE(q->rowCount(), before + 1);
      // The theme column (the second) holds the theme's id behind its name.
      q->setData(q->index(before, 1), theme);
      u->DBMemoRussian->setPlainText(QStringLiteral("Пешка-ящик"));
      u->DBMemoEnglish->setPlainText(QStringLiteral("Box pawn"));
      FormPieces->Post();
      FormPieces->close();
    });
    FormQuorvalint->MenuItemPiecesClick();
    QCOMPARE(Count(QStringLiteral("select pieces from pieces where themes = %1 and eng = 'Box pawn'").arg(theme)), 6);
    QVERIFY(F->Messages.isEmpty());
  }

  // visit runs twice: the first pass makes the new theme's hint rows as its cells are visited, and
  // the second must find them and add none, so the count stays at 4 both times.
  void visitingACellCreatesItsHintOnce() {
    const int theme = AddTheme();
    auto visit = [theme, this] {
      Ui::TFormHints* u = FormHints->ui.get();
      // Opening starts at I:a1 on the first theme by Russian name.
      QCOMPARE(FormHints->Level, 0);
      QCOMPARE(FormHints->Col, 0);
      // Row 8 is rank 1, since a rank maps to 9 - rank; SpeedButtonRow5 below therefore gives Row
      // 4.
      QCOMPARE(FormHints->Row, 8);
      QVERIFY(u->TabControlHints->currentIndex() == 0 && u->SpeedButtonCola->isChecked() &&
              u->SpeedButtonRow1->isChecked());
      // 729 is 9 levels by 9 columns by 9 rows, every cell of the board, which is also the
      // prepared theme's hint count.
      QCOMPARE(u->SpeedButtonCheck->text(), QStringLiteral("Number of cells: 729"));
      // The other theme: the same cell's row is made at once.
      FormHints->ui->DBGridThemes->setCurrentIndex(FormHints->SQLQueryThemesEdit->index(1, 2));
      QCOMPARE(FormHints->CurrentThemeId(), theme);
      QCOMPARE(Count(QStringLiteral("select count(*) from hints where themes = %1 and level = 0 and col = 0 "
                                    "and row = 8").arg(theme)), 1);
      // Tab index 2 and column button c give Level 2 and Col 2.
      u->TabControlHints->setCurrentIndex(2);
      QTest::mouseClick(u->SpeedButtonColc, Qt::LeftButton);
      QTest::mouseClick(u->SpeedButtonRow5, Qt::LeftButton);
      QCOMPARE(FormHints->Level, 2);
      QCOMPARE(FormHints->Col, 2);
      QCOMPARE(FormHints->Row, 4);
      u->DBMemoEnglish->setPlainText(QStringLiteral("middle"));
      FormHints->Post();
      // The count stays that of the theme counted last.
      QCOMPARE(u->SpeedButtonCheck->text(), QStringLiteral("Number of cells: 729"));
      FormHints->close();
    };
    WhenShown(FormHints, visit);
    FormQuorvalint->MenuItemHintsClick();
    // Rows of I:a1, III:c1, III:c9 and III:c5 of the new theme.
    QCOMPARE(Hints(theme), 4);
    QCOMPARE(Count(QStringLiteral("select count(*) from hints where themes = %1 and level = 2 and col = 2 and "
                                  "row = 4 and eng = 'middle'").arg(theme)), 1);
    WhenShown(FormHints, visit);
    FormQuorvalint->MenuItemHintsClick();
    QCOMPARE(Hints(theme), 4);
    // The prepared theme still has all 729 hints; only the new theme gained rows.
    QCOMPARE(Hints(1), 729);
    QVERIFY(F->Messages.isEmpty());
  }

  void deletingAThemeRemovesItsPiecesAndHints() {
    const int theme = AddTheme();
    Exec(QStringLiteral("insert into pieces (themes, pieces, rus, eng) values (%1, 3, 'л', 'r')").arg(theme));
    Exec(QStringLiteral("insert into hints (themes, level, col, row, rus, eng) values (%1, 0, 0, 0, 'x', 'x')")
             .arg(theme));
    // The delete confirmation is answered Yes in advance.
    F->Answer(TMsgResult::Yes);
    WhenShown(FormThemes, [] {
      TEditQuery* q = FormThemes->SQLQueryThemesEdit;
      // Row 1 of the editor is the new theme, the one with the highest id.
      QCOMPARE(q->Value(1, "_id").toInt(), Count(QStringLiteral("select max(_id) from themes")));
      FormThemes->ui->DBGridThemes->setCurrentIndex(q->index(1, q->Column("rus")));
      // Deleting the theme takes its piece and hint rows with it, while theme 1 keeps its 729
      // hints.
      FormThemes->DBNavigatorThemes->Button(TNavigator::nbDelete)->click();
      QCOMPARE(q->rowCount(), 1);
      FormThemes->close();
    });
    FormQuorvalint->MenuItemThemesClick();
    QCOMPARE(Count(QStringLiteral("select count(*) from themes where _id = %1").arg(theme)), 0);
    QCOMPARE(Count(QStringLiteral("select count(*) from pieces where themes = %1").arg(theme)), 0);
    QCOMPARE(Hints(theme), 0);
    QCOMPARE(Hints(1), 729);
  }
};

QTEST_MAIN(TestThemeEditors)
#include "TestThemeEditors.moc"
