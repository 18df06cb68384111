/*
 * Checks the registration window opened from the login page against a running server process. Each
 * test starts a fresh window fixture through Start, optionally with extra server ini text, and
 * cleanup deletes it. ClickRegistry runs the test's checks while the modal window is shown.
 * registerANewPlayer covers the key filters, when OK is enabled, local refusals, a wrong and a
 * right captcha, and then logs in with the new account. The other tests cover Escape and a captcha
 * token the server refuses.
 */
#include <QtTest>

#include "OnlineHelpers.h"
#include "UnitLimits.h"
#include "UnitRegistry.h"
#include "ui_UnitRegistry.h"

using namespace online;

namespace {

// One typed character as the keyboard delivers it.
void TypeChar(QWidget* Widget, const QString& Text) {
  // Press and release carry only the text with Qt::Key_unknown, so key filters that look at the
  // text receive characters such as "ж" or a tab.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Text);
  QApplication::sendEvent(Widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, Text);
  QApplication::sendEvent(Widget, &release);
}

}  // namespace

class TestRegistry : public QObject {
  Q_OBJECT

  TServerProcess* Server = nullptr;
  TWindowFixture* F = nullptr;
  Ui::TFormQuorvalint* U = nullptr;

  // ServerIni is handed to StartOn; an empty value adds nothing.
  void Start(const QByteArray& ServerIni = {}) {
    F = new TWindowFixture;
    StartOn(*F, *Server, ServerIni);
    U = FormQuorvalint->ui.get();
  }

  // Clicks the login page's link; Work runs inside the open window, which is
  // closed afterwards if Work left it open.
  void ClickRegistry(const std::function<void(Ui::TFormRegistry*)>& Work) {
    // Work is captured by value because it runs later, while the modal window is open.
    WhenShown(FormRegistry, [] { FormQuorvalint->LabelRegistryClick(); }, [Work] { Work(FormRegistry->ui.get()); });
  }

 private slots:
  void initTestCase() {
    Server = new TServerProcess;
    // A positive port shows that the server process started.
    QVERIFY(Server->Port > 0);
  }
  void cleanupTestCase() { delete Server; }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  void registerANewPlayer() {
    Start();
    U->EditEmail->setText(QStringLiteral("old@example.org"));
    // The account the program keeps until a registration or login succeeds.
    TGame* g = FormQuorvalint->Game;
    g->Email = "old@example.org";
    g->Codeword = "kept";
    bool ran = false;
    ClickRegistry([&](Ui::TFormRegistry* r) {
      ran = true;
      QVERIFY(!U->PanelLogin->isVisible());
      // Opening: countries with the first selected, a captcha, OK disabled.
      QVERIFY(r->ComboBoxCountry->count() > 200);
      QCOMPARE(r->ComboBoxCountry->currentIndex(), 0);
      QVERIFY(!r->ImageCaptcha->pixmap().isNull());
      const int32_t captchaId = FormRegistry->CaptchaId;
      QVERIFY(captchaId > 0);
      QVERIFY(!r->BitBtnOk->isEnabled());
      QCOMPARE(FormRegistry->focusWidget(), r->EditLogin);

      // Key filters: no space in the login; only printable ASCII elsewhere.
      QTest::keyClicks(r->EditLogin, QStringLiteral("Al ice"));
      QCOMPARE(r->EditLogin->text(), QStringLiteral("Alice"));
      // The login accepts a non-ASCII letter, whereas the fields below drop both "ж" and the tab
      // and keep only printable ASCII without spaces.
      TypeChar(r->EditLogin, QStringLiteral("ж"));
      QCOMPARE(r->EditLogin->text(), QStringLiteral("Aliceж"));
      for (QLineEdit* edit : {r->EditEmail, r->EditPassword, r->EditCaptcha}) {
        QTest::keyClicks(edit, QStringLiteral("a b~"));
        TypeChar(edit, QStringLiteral("ж"));
        TypeChar(edit, QStringLiteral("\t"));
        QCOMPARE(edit->text(), QStringLiteral("ab~"));
        // Backspace still works in the filtered fields.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
      }

      // OK counts UTF-8 bytes of the trimmed texts.
      struct TCase {
        const char* Login;
        const char* Email;
        const char* Password;
        const char* Captcha;
        bool Ok;
      };
      // "Жук" has 3 characters but 6 UTF-8 bytes, so it passes where "Abcd", with 4 bytes, fails
      // and "Abcde" passes. " Abcd " trims to 4 bytes and fails, and so do a password of 4 bytes
      // and a captcha that is empty or blank.
      const TCase cases[] = {
          {"Жук", "a@b.c", "12345", "x", true},     {"Abcd", "a@b.c", "12345", "x", false},
          {"Abcde", "a@b.c", "12345", "x", true},   {" Abcd ", "a@b.c", "12345", "x", false},
          {"Abcde", "a@b.", "12345", "x", false},   {"Abcde", "a@b.c", "1234", "x", false},
          {"Abcde", "a@b.c", "12345", "", false},   {"Abcde", "a@b.c", "12345", " \t", false},
      };
      for (const TCase& c : cases) {
        r->EditLogin->setText(QString::fromUtf8(c.Login));
        r->EditEmail->setText(QString::fromUtf8(c.Email));
        r->EditPassword->setText(QString::fromUtf8(c.Password));
        r->EditCaptcha->setText(QString::fromUtf8(c.Captcha));
        QVERIFY2(r->BitBtnOk->isEnabled() == c.Ok, c.Login);
      }

      // What the server would refuse is named before anything is sent.
      const struct {
        QString Login, Email, Field;
      } refused[] = {{QString(limits::MaxLoginLength + 1, 'L'), "zhuk@example.org", "Login:"},
                     {"Zhuk5", "zhuk.example.org", "Email:"}};
      for (const auto& c : refused) {
        F->Messages.clear();
        r->EditLogin->setText(c.Login);
        r->EditEmail->setText(c.Email);
        r->EditPassword->setText(QStringLiteral("secret1"));
        r->EditCaptcha->setText(QStringLiteral("wrong"));
        QVERIFY(r->BitBtnOk->isEnabled());
        QTest::mouseClick(r->BitBtnOk, Qt::LeftButton);
        QCOMPARE(F->Messages.size(), 1);
        QVERIFY2(F->Messages[0].Text.startsWith(c.Field), qPrintable(F->Messages[0].Text));
        QVERIFY(FormRegistry->isVisible());
      }
      F->Messages.clear();

      // A wrong captcha keeps the window, its picture and its id.
      r->EditLogin->setText(QStringLiteral("Жук"));
      r->ComboBoxCountry->setCurrentIndex(r->ComboBoxCountry->findText(QStringLiteral("FRA")));
      r->EditEmail->setText(QStringLiteral("zhuk@example.org"));
      // Blanks never get into the password, not even when set or pasted.
      r->EditPassword->setText(QStringLiteral(" secret1 "));
      QCOMPARE(r->EditPassword->text(), QStringLiteral("secret1"));
      r->EditCaptcha->setText(QStringLiteral("wrong"));
      // cacheKey is taken here so the test can check that the failed attempt did not replace the
      // picture.
      const qint64 picture = r->ImageCaptcha->pixmap().cacheKey();
      QTest::mouseClick(r->BitBtnOk, Qt::LeftButton);
      QCOMPARE(F->Messages.size(), 1);
      QCOMPARE(F->Messages[0].Text, QStringLiteral("Wrong captcha. Try again."));
      QVERIFY(FormRegistry->isVisible());
      QCOMPARE(g->Email, std::string("old@example.org"));
      QCOMPARE(g->Codeword, std::string("kept"));
      QCOMPARE(FormRegistry->CaptchaId, captchaId);
      QCOMPARE(r->ImageCaptcha->pixmap().cacheKey(), picture);
      QCOMPARE(QApplication::overrideCursor(), nullptr);

      // The right characters register the account and close the window.
      r->EditCaptcha->setText(Server->CaptchaText(captchaId));
      QTest::mouseClick(r->BitBtnOk, Qt::LeftButton);
      QCOMPARE(F->Messages.size(), 2);
      QCOMPARE(F->Messages[1].Text, QStringLiteral("Registration successfully made."));
      QCOMPARE(F->Messages[1].Caption, QStringLiteral("Attention!"));
      QCOMPARE(F->Messages[1].Icon, TMsgIcon::Information);
      QVERIFY(!FormRegistry->isVisible());
    });
    QVERIFY(ran);
    // After a successful registration the login panel holds the new e-mail and password, ready for
    // the login that follows.
    QCOMPARE(FormRegistry->result(), int(QDialog::Accepted));
    QVERIFY(U->PanelLogin->isVisible());
    QCOMPARE(U->EditEmail->text(), QStringLiteral("zhuk@example.org"));
    QCOMPARE(U->EditPassword->text(), QStringLiteral("secret1"));

    // The new account logs in at once.
    F->Messages.clear();
    QTest::mouseClick(U->BitBtnOk, Qt::LeftButton);
    QVERIFY(F->Messages.isEmpty());
    QCOMPARE(FormQuorvalint->Game->Mode, gmServer);
    // Status panel 3 shows the new login, which confirms the account works as registered.
    QCOMPARE(FormQuorvalint->StatusPanel(3), QStringLiteral("Login: Жук"));
  }

  void escapeSendsNothing() {
    Start();
    U->EditEmail->setText(QStringLiteral("keep@example.org"));
    U->EditPassword->setText(QStringLiteral("keep"));
    ClickRegistry([&](Ui::TFormRegistry* r) {
      r->EditLogin->setText(QStringLiteral("Nobody"));
      r->EditEmail->setText(QStringLiteral("nobody@example.org"));
      r->EditPassword->setText(QStringLiteral("secret"));
      r->EditCaptcha->setText(QStringLiteral("abc"));
      QVERIFY(r->BitBtnOk->isEnabled());
      QTest::keyClick(r->EditCaptcha, Qt::Key_Escape);
      QVERIFY(!FormRegistry->isVisible());
    });
    // Escape rejects the window. There is no message, the game object's e-mail stays empty, and
    // the login fields keep what was typed before.
    QCOMPARE(FormRegistry->result(), int(QDialog::Rejected));
    QVERIFY(F->Messages.isEmpty());
    QCOMPARE(FormQuorvalint->Game->Email, std::string());
    QCOMPARE(U->EditEmail->text(), QStringLiteral("keep@example.org"));
    QCOMPARE(U->EditPassword->text(), QStringLiteral("keep"));
    QVERIFY(U->PanelLogin->isVisible());
  }

  void refusedCaptchaClosesTheWindow() {
    // A token the server does not know.
    Start("CaptchaToken=1111\n");
    U->EditEmail->setText(QStringLiteral("keep@example.org"));
    // The window closes by itself; the guard only keeps a fault from hanging.
    bool guarded = false;
    QTimer::singleShot(5000, FormRegistry, [&] {
      guarded = FormRegistry->isVisible();
      if (guarded) FormRegistry->reject();
    });
    FormQuorvalint->LabelRegistryClick();
    // The guard stays false only if the window closed by itself within five seconds. It is
    // rejected, with the single message "Error creating captcha."
    QVERIFY(!guarded);
    QCOMPARE(FormRegistry->result(), int(QDialog::Rejected));
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("Error creating captcha."));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(U->EditEmail->text(), QStringLiteral("keep@example.org"));
    QVERIFY(U->PanelLogin->isVisible());
  }
};

QTEST_MAIN(TestRegistry)
#include "TestRegistry.moc"
