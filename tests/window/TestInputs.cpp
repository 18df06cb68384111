#include <QClipboard>
#include <QtTest>

#include <QPlainTextEdit>

#include "UnitHints.h"
#include "UnitInputs.h"
#include "UnitLimits.h"
#include "UnitNew.h"
#include "UnitPieces.h"
#include "UnitRegistry.h"
#include "WindowFixture.h"
#include "ui_UnitHints.h"
#include "ui_UnitNew.h"
#include "ui_UnitPieces.h"
#include "ui_UnitQuorvalint.h"
#include "ui_UnitRegistry.h"

namespace {

// One key as the keyboard delivers it, with the text it types.
void TypeKey(QWidget* Widget, int Key, const QString& Text) {
  QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
  QApplication::sendEvent(Widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
  QApplication::sendEvent(Widget, &release);
}

void Mouse(QWidget* Widget, QEvent::Type Type, Qt::MouseButton Button, QPoint At) {
  QMouseEvent event(Type, At, Widget->mapToGlobal(At), Button, Type == QEvent::MouseButtonRelease ? Qt::NoButton : Button,
                    Qt::NoModifier);
  QApplication::sendEvent(Widget, &event);
}

}  // namespace

class TestInputs : public QObject {
  Q_OBJECT

 private slots:
  // Only the codes 33 to 126 get into the e-mail edit, however they come.
  void emailEditTakesVisibleAsciiOnly() {
    TWindowFixture f;
    f.Start();
    QLineEdit* email = FormQuorvalint->ui->EditEmail;
    email->setFocus();
    TypeKey(email, Qt::Key_A, "a");
    TypeKey(email, Qt::Key_Space, " ");
    TypeKey(email, Qt::Key_unknown, QString(QChar(0x01)));
    TypeKey(email, Qt::Key_unknown, QString::fromUtf8("ж"));
    TypeKey(email, Qt::Key_At, "@");
    QCOMPARE(email->text(), QStringLiteral("a@"));
    TypeKey(email, Qt::Key_Backspace, QString(QChar(8)));
    QCOMPARE(email->text(), QStringLiteral("a"));
    QGuiApplication::clipboard()->setText(QStringLiteral(" b c@\texample.org\n"));
    email->paste();
    QCOMPARE(email->text(), QStringLiteral("abc@example.org"));
    email->insert(QString::fromUtf8("\x7f ж"));
    QCOMPARE(email->text(), QStringLiteral("abc@example.org"));
    QVERIFY(f.Messages.isEmpty());
  }

  // The texts that are stored or sent keep to one line, pasted or typed:
  // tabs and line breaks become blanks, control codes and direction marks
  // go, letters of any script and emoji stay.
  void storedTextsKeepToOneLine() {
    TWindowFixture f;
    f.Start();
    const QString pasted = QString::fromUtf8("A\tB\r\nC\x07" "D\u202E" "E\u2066F\U0001F600 \u05E9\u05DC Жж\n");
    const QString kept = QString::fromUtf8("A B CDEF\U0001F600 \u05E9\u05DC Жж ");
    QGuiApplication::clipboard()->setText(pasted);
    for (QLineEdit* edit : {FormNew->ui->EditTitle, FormRegistry->ui->EditLogin}) {
      edit->clear();
      edit->paste();
      QCOMPARE(edit->text(), kept);
      edit->setText(pasted);
      QCOMPARE(edit->text(), kept);
    }
    for (QPlainTextEdit* memo : {FormPieces->ui->DBMemoRussian, FormPieces->ui->DBMemoEnglish,
                                 FormHints->ui->DBMemoRussian, FormHints->ui->DBMemoEnglish}) {
      memo->setPlainText(QStringLiteral("xy"));
      QTextCursor at = memo->textCursor();
      at.setPosition(1);
      memo->setTextCursor(at);
      memo->paste();
      QCOMPARE(memo->toPlainText(), QStringLiteral("x") + kept + QStringLiteral("y"));
      // The cursor stays after the pasted text, for the next key.
      QCOMPARE(memo->textCursor().position(), 1 + kept.size());
      // One undo takes the paste back whole.
      memo->undo();
      QCOMPARE(memo->toPlainText(), QStringLiteral("xy"));
      // Tab moves on rather than typing a tab.
      QVERIFY(memo->tabChangesFocus());
    }
    QVERIFY(f.Messages.isEmpty());
  }

  // A limited one-line edit counts only what it keeps, pasted, typed or set:
  // dropped codes take no room, a full field takes nothing more and keeps
  // what it had, and an emoji is never cut in half.
  void singleLineLimitCountsWhatIsKept_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    const QString emoji = QString::fromUtf8("\U0001F600");
    QTest::newRow("dropped codes pasted") << "" << 0 << "\a\a\axxxxxxx" << "xxxxx" << 5;
    QTest::newRow("dropped codes set") << "-" << 0 << "\a\a\axxxxxxx" << "xxxxx" << 5;
    QTest::newRow("key into a full field") << "abcde" << 2 << "z" << "abcde" << 2;
    QTest::newRow("paste keeps its head") << "ab" << 1 << "12345" << "a123b" << 4;
    QTest::newRow("emoji at the end") << "abcd" << 4 << emoji << "abcd" << 4;
    QTest::newRow("emoji inside") << "abcd" << 1 << emoji << "abcd" << 1;
    QTest::newRow("emoji that fits") << "abc" << 3 << emoji << "abc" + emoji << 5;
    QTest::newRow("emoji set at the cut") << "-" << 0 << "abcd" + emoji + "x" << "abcd" << 4;
  }
  void singleLineLimitCountsWhatIsKept() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, inserted);
    QLineEdit edit;
    RestrictToSingleLine(&edit, 5);
    if (before == "-") {
      edit.setText(inserted);
    } else {
      edit.setText(before);
      edit.setCursorPosition(cursor);
      edit.insert(inserted);  // what a paste or a key does
    }
    QTEST(edit.text(), "after");
    QTEST(edit.cursorPosition(), "cursorAfter");
  }

  // A link answers a left click released over it, nothing else.
  void linksFollowTheLeftButtonReleasedOverThem() {
    TWindowFixture f;
    f.Start();
    QLabel* help = FormQuorvalint->ui->LabelHelp;
    QVector<QUrl> opened;
    SetUrlOpener([&](const QUrl& Url) {
      opened << Url;
      return true;
    });
    QFile(f.Dir.path() + "/quorvalint.html").open(QIODevice::WriteOnly);
    const QPoint inside = help->rect().center();
    const QPoint outside = help->rect().bottomRight() + QPoint(20, 20);
    struct {
      Qt::MouseButton Press, Release;
      QPoint At;
      bool Opens;
    } cases[] = {{Qt::RightButton, Qt::RightButton, inside, false},
                 {Qt::MiddleButton, Qt::MiddleButton, inside, false},
                 {Qt::LeftButton, Qt::LeftButton, outside, false},
                 {Qt::LeftButton, Qt::LeftButton, inside, true}};
    for (const auto& c : cases) {
      opened.clear();
      Mouse(help, QEvent::MouseButtonPress, c.Press, inside);
      Mouse(help, QEvent::MouseButtonRelease, c.Release, c.At);
      QCOMPARE(opened.size(), c.Opens ? 1 : 0);
    }
    // A release without a press on the link does nothing either.
    opened.clear();
    Mouse(help, QEvent::MouseButtonRelease, Qt::LeftButton, inside);
    QVERIFY(opened.isEmpty());
    QVERIFY(f.Messages.isEmpty());
  }

  // What the server would refuse is named before anything is sent: there is
  // no server here, so a request would add a failure of its own.
  void loginNamesTheWrongFieldBeforeSending_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("field");
    QTest::newRow("no @") << "ann.example.org" << "secret" << "Email:";
    QTest::newRow("@ at the end") << "ann@" << "secret" << "Email:";
    QTest::newRow("too long") << QString(limits::MaxEmailLength, 'a') + "@b" << "secret" << "Email:";
    QTest::newRow("long password") << "ann@example.org" << QString(limits::MaxPasswordBytes / 2 + 1, QChar(0x0436))
                                   << "Password:";
  }
  void loginNamesTheWrongFieldBeforeSending() {
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, field);
    TWindowFixture f;
    f.Start();
    TFormQuorvalint* w = FormQuorvalint;
    w->Game->SetPiece(0, 0, 0, 3);
    w->ui->EditEmail->setText(email);
    w->ui->EditPassword->setText(password);
    QVERIFY(w->ui->BitBtnOk->isEnabled());
    w->ui->BitBtnOk->click();
    QCOMPARE(f.Messages.size(), 1);
    QVERIFY2(f.Messages[0].Text.startsWith(field), qPrintable(f.Messages[0].Text));
    QCOMPARE(f.Messages[0].Caption, QStringLiteral("Attention!"));
    // Nothing else happened: the page, the board and the account stay.
    QCOMPARE(w->ui->NotebookQuorvalint->currentWidget(), w->ui->PageLogin);
    QCOMPARE(w->Game->GetPiece(0, 0, 0), 3);
    QVERIFY(w->Game->Email.empty());
  }
};

QTEST_MAIN(TestInputs)
#include "TestInputs.moc"
